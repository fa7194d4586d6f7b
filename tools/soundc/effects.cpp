/*
 * Turns the text that describes sound effects into mono samples. parseEffects cuts the text into
 * lines and hands each indented one to parseLayer, which reads its values through a Reader that
 * knows the file and line for error messages. renderEffect then has synthesize build the sound:
 * voice computes one sounding of a layer, and addInto lays down its repeats and echoes and mixes
 * the layers. Last, the quiet ends are trimmed and the rest is levelled. The range checks made in
 * parsing are what bound the loops and buffer sizes in synthesis. Noise comes from stored seeds
 * alone, so the same text gives the same noise each time.
 */
#include "tools/soundc/effects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

#include "tools/soundc/loudness.h"
#include "tools/soundc/process.h"

namespace tamboril::soundc {

namespace {

constexpr double longestEffect = 10.0;  // seconds; an effect is short, and a typo should not fill the disk

// ---- Reading ---------------------------------------------------------------------------------------

class Reader {
public:
    Reader(const std::string& fileName, int line) : fileName_(fileName), line_(line) {}

    // Never returns, so callers go on as if the check had passed, as parseLayer does when it uses
    // the wave it looked up.
    [[noreturn]] void fail(const std::string& why) const {
        throw SoundError(fileName_ + ":" + std::to_string(line_) + ": " + why);
    }

    double number(std::string_view text, std::string_view what) const {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up, so "12x" and an empty value fail. from_chars does accept
        // "inf" and "nan", which the last test refuses; a leading "+" it does not accept.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            fail("'" + std::string(text) + "' is not a number for " + std::string(what));
        }
        return value;
    }

    double number(std::string_view text, std::string_view what, double low, double high) const {
        double value = number(text, what);
        if (value < low || value > high) {
            fail(std::string(what) + " " + std::string(text) + " is outside " + trimmed(low) + " to " + trimmed(high));
        }
        return value;
    }

    // Seconds, or milliseconds with "ms".
    double time(std::string_view text, std::string_view what, double low, double high) const {
        double scale = 1;
        // "ms" must be tried first, since it ends in "s" too. The limits are compared after
        // scaling, in seconds: "120ms" is checked as 0.12.
        if (text.ends_with("ms")) {
            text.remove_suffix(2), scale = 0.001;
        } else if (text.ends_with("s")) {
            text.remove_suffix(1);
        }
        double value = number(text, what) * scale;
        if (value < low || value > high) {
            fail(std::string(what) + " is outside " + trimmed(low) + " to " + trimmed(high) + " seconds");
        }
        return value;
    }

    // Hertz, or a note such as A4, C#5 or Bb3 (A4 is 440 Hz).
    double frequency(std::string_view text, std::string_view what) const {
        if (text.ends_with("hz") || text.ends_with("Hz")) text.remove_suffix(2);
        // A capital A to G means a note. Notes skip the 20 to 20000 Hz check below and are limited
        // by octave only, so C0, about 16.35 Hz, is accepted here.
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'G') {
            static constexpr int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
            int semitone = steps[text[0] - 'A'];
            std::size_t at = 1;
            if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
            double octave = number(text.substr(at), std::string(what) + " octave", 0, 9);
            if (octave != std::floor(octave)) fail("'" + std::string(text) + "' is not a note");
            // Counts semitones from A, which is 9 above C, and octaves from 4. For C#5 the
            // semitone is 1, so the exponent is -8/12 + 1 = 1/3 and the result about 554.4 Hz.
            return 440.0 * std::pow(2.0, (semitone - 9) / 12.0 + (octave - 4));
        }
        return number(text, what, 20, 20000);
    }

    // A single pitch becomes a glide whose two ends are equal, so synthesis needs no separate case
    // for a steady tone.
    Glide glide(std::string_view text, std::string_view what) const {
        auto dots = text.find("..");
        if (dots == std::string_view::npos) {
            double value = frequency(text, what);
            return {value, value};
        }
        return {frequency(text.substr(0, dots), what), frequency(text.substr(dots + 2), what)};
    }

    // "a:b", as in fm=3.5:2 and echo=120ms:-8.
    std::pair<std::string_view, std::string_view> pair(std::string_view text, std::string_view what) const {
        auto colon = text.find(':');
        if (colon == std::string_view::npos) fail(std::string(what) + " takes two values, as " + example(what));
        return {text.substr(0, colon), text.substr(colon + 1)};
    }

private:
    static std::string trimmed(double value) {
        // to_string writes six decimals: 0.001000 becomes 0.001, and 10.000000 becomes 10. The
        // loop ends once the point is gone, which saves the zero in 10.
        auto text = std::to_string(value);
        while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) text.pop_back();
        return text;
    }
    static std::string example(std::string_view what) { return what == "fm" ? "fm=3.5:2" : "echo=120ms:-8"; }

    // Held by reference, so the file name must outlive the Reader.
    const std::string& fileName_;
    int line_;
};

// The words are views into the line, not copies, so they hold only as long as the text given to
// parseEffects does.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Hashes the name with FNV-1a and mixes in the layer's index, so that noise layers of one effect
// differ from each other. Renaming an effect, or putting a layer before another, therefore changes
// the noise of layers without a seed of their own.
unsigned nameSeed(std::string_view name, std::size_t index) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ std::uint8_t(c)) * 16777619u;
    return hash ^ std::uint32_t(index * 0x9e3779b9u);
}

// Reads the wave name, then the noise colour or the pitch, which go by position, then the settings
// in any order. Checks that involve several settings wait until all are read. There must be at
// least one word; parseEffects skips blank lines before calling.
Layer parseLayer(const Reader& reader, const std::vector<std::string_view>& parts, int line) {
    Layer layer;
    layer.line = line;
    static const std::pair<std::string_view, Wave> waves[] = {{"sine", Wave::sine},
                                                              {"triangle", Wave::triangle},
                                                              {"square", Wave::square},
                                                              {"saw", Wave::saw},
                                                              {"noise", Wave::noise}};
    auto wave = std::find_if(std::begin(waves), std::end(waves), [&](auto& w) { return w.first == parts[0]; });
    if (wave == std::end(waves)) {
        reader.fail("'" + std::string(parts[0]) + "' is not a layer: use sine, triangle, square, saw or noise");
    }
    layer.wave = wave->second;
    std::size_t next = 1;
    if (layer.wave == Wave::noise) {
        // The colour may be left out: a word with "=" is already the first setting, and the layer
        // keeps its default colour.
        if (next < parts.size() && parts[next].find('=') == std::string_view::npos) {
            auto colour = parts[next++];
            if (colour == "white") {
                layer.colour = NoiseColour::white;
            } else if (colour == "pink") {
                layer.colour = NoiseColour::pink;
            } else if (colour == "brown") {
                layer.colour = NoiseColour::brown;
            } else {
                reader.fail("noise is white, pink or brown, not '" + std::string(colour) + "'");
            }
        }
    } else {
        if (next >= parts.size() || parts[next].find('=') != std::string_view::npos) {
            reader.fail(std::string(parts[0]) + " needs a pitch, as '" + std::string(parts[0]) + " 440' or '" +
                        std::string(parts[0]) + " 880..220'");
        }
        layer.pitch = reader.glide(parts[next++], "pitch");
    }

    std::set<std::string_view> seen;
    for (; next < parts.size(); ++next) {
        auto part = parts[next];
        auto equals = part.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == part.size()) {
            reader.fail("'" + std::string(part) + "' should be a setting such as length=0.2");
        }
        auto key = part.substr(0, equals), value = part.substr(equals + 1);
        bool filter = key == "lowpass" || key == "highpass" || key == "bandpass";
        // Filters may be given more than once and run one after another in the order written;
        // every other setting may appear once.
        if (!filter && !seen.insert(key).second) reader.fail(std::string(key) + " is given twice");
        if (key == "at") {
            layer.start = reader.time(value, "at", 0, longestEffect);
        } else if (key == "length") {
            layer.length = reader.time(value, "length", 0.001, longestEffect);
        } else if (key == "attack") {
            layer.attack = reader.time(value, "attack", 0, longestEffect);
        } else if (key == "decay") {
            // The decay is the time to fall by 60 dB, not a stretch of the sound, so it may be
            // longer than the layer and even than the longest effect.
            layer.decay = reader.time(value, "decay", 0.001, 60);
        } else if (key == "release") {
            layer.release = reader.time(value, "release", 0, longestEffect);
        } else if (key == "gain") {
            if (value.ends_with("dB")) value.remove_suffix(2);
            layer.gainDb = reader.number(value, "gain", -60, 24);
        } else if (filter) {
            auto kind = key == "lowpass"    ? Filter::Kind::lowpass
                        : key == "highpass" ? Filter::Kind::highpass
                                            : Filter::Kind::bandpass;
            layer.filters.push_back({kind, reader.glide(value, key)});
        } else if (key == "q") {
            // One q serves all filters of the layer, wherever in the line it stands.
            layer.q = reader.number(value, "q", 0.1, 30);
        } else if (key == "fm") {
            if (layer.wave == Wave::noise) reader.fail("noise has no pitch to modulate");
            auto [ratio, index] = reader.pair(value, "fm");
            layer.fmRatio = reader.number(ratio, "fm ratio", 0.01, 32);
            layer.fmIndex = reader.number(index, "fm depth", 0, 50);
        } else if (key == "repeat") {
            double count = reader.number(value, "repeat", 1, 200);
            if (count != std::floor(count)) reader.fail("repeat is a whole number of times");
            layer.repeat = int(count);
        } else if (key == "every") {
            layer.every = reader.time(value, "every", 0.001, longestEffect);
        } else if (key == "echo") {
            auto [delay, gain] = reader.pair(value, "echo");
            layer.echoDelay = reader.time(delay, "echo delay", 0.001, 2);
            if (gain.ends_with("dB")) gain.remove_suffix(2);
            // Each echo must be at least 1 dB weaker than the one before, which makes the echo
            // loop in synthesize end: at -1 dB it makes 59 echoes.
            layer.echoDb = reader.number(gain, "echo gain", -40, -1);
        } else if (key == "seed") {
            layer.seed = unsigned(reader.number(value, "seed", 0, 4294967295.0));
        } else {
            reader.fail("'" + std::string(key) +
                        "' is not a setting: use at, length, attack, decay, release, gain, lowpass, highpass, "
                        "bandpass, q, fm, repeat, every, echo or seed");
        }
    }
    if (layer.repeat > 1 && layer.every == 0) reader.fail("repeat needs every=, the time from one to the next");
    // The default attack and release only keep clicks out; a very short layer shortens them.
    if (!seen.contains("attack")) layer.attack = std::min(layer.attack, layer.length / 4);
    // Each default is cut to a quarter of the length at most, 2.5 ms for a layer of 10 ms. Times
    // given by hand are left as they are and may be refused by the next check.
    if (!seen.contains("release")) layer.release = std::min(layer.release, layer.length / 4);
    // The small allowance is for rounding: 0.1 and 0.2 add up to slightly more than 0.3 in
    // floating point, yet they fit a length of 0.3.
    if (layer.attack + layer.release > layer.length + 1e-9) reader.fail("attack and release are longer than length");
    // Needed although plain numbers below 20 were refused already, because a low note such as C0
    // passes Reader::frequency.
    for (const auto& f : layer.filters) {
        if (f.cutoff.from < 20 || f.cutoff.to < 20) reader.fail("a filter is set below 20 Hz");
    }
    return layer;
}

// ---- Synthesis -------------------------------------------------------------------------------------

class Noise {
public:
    // The added 1 gives seed 0 a state of 1. Xorshift needs a state other than 0, since shifting
    // and combining zeros yields only zeros.
    Noise(unsigned seed, NoiseColour colour) : state_(seed * 2654435761u + 1u), colour_(colour) {}

    double next() {
        state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
        // Maps the 32-bit state to a range from just above -1 to just below 1; a state of 2^31
        // gives 0.
        double white = double(state_) / 2147483648.0 - 1.0;
        switch (colour_) {
            case NoiseColour::white:
                return white;
            case NoiseColour::pink: {
                // Sums of leaky integrators whose slopes add up to -3 dB an octave.
                p_[0] = 0.99886 * p_[0] + white * 0.0555179;
                p_[1] = 0.99332 * p_[1] + white * 0.0750759;
                p_[2] = 0.96900 * p_[2] + white * 0.1538520;
                p_[3] = 0.86650 * p_[3] + white * 0.3104856;
                p_[4] = 0.55000 * p_[4] + white * 0.5329522;
                p_[5] = -0.7616 * p_[5] - white * 0.0168980;
                double pink = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + white * 0.5362;
                // Set after the sum, so this term reaches the output one sample late.
                p_[6] = white * 0.115926;
                return pink * 0.11;
            }
            case NoiseColour::brown:
                // Dividing by 1.02 makes the running sum leak, so it cannot wander off: with white
                // noise held at 1 it would settle at 1.
                p_[0] = (p_[0] + 0.02 * white) / 1.02;
                return p_[0] * 3.5;
        }
        return white;
    }

private:
    std::uint32_t state_;
    NoiseColour colour_;
    double p_[7] = {};
};

class BiquadFilter {
public:
    BiquadFilter(Filter::Kind kind, double q, int rate) : kind_(kind), q_(q), rate_(rate) {}

    // Changes the coefficients only and keeps z1_ and z2_, so a filter can be retuned in the
    // middle of a sound without starting afresh. Until the first call the filter passes its input
    // through.
    void tune(double cutoff) {
        // Stays below half the sample rate, where sin(w) and with it alpha would reach 0. At 44100
        // the highest cutoff is 19845 Hz, so a setting of 20000 is lowered to that.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate_);
        double w = 2 * std::numbers::pi * cutoff / rate_, cosw = std::cos(w), alpha = std::sin(w) / (2 * q_);
        double a0 = 1 + alpha;
        switch (kind_) {
            case Filter::Kind::lowpass:
                b0_ = (1 - cosw) / 2, b1_ = 1 - cosw, b2_ = (1 - cosw) / 2;
                break;
            case Filter::Kind::highpass:
                b0_ = (1 + cosw) / 2, b1_ = -(1 + cosw), b2_ = (1 + cosw) / 2;
                break;
            case Filter::Kind::bandpass:
                b0_ = alpha, b1_ = 0, b2_ = -alpha;
                break;
        }
        // Dividing by a0 here, once for all kinds, saves run from doing it for every sample.
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * cosw / a0, a2_ = (1 - alpha) / a0;
    }

    double run(double x) {
        double y = b0_ * x + z1_;
        // Uses the z2_ of the previous sample, so it must come before the line that replaces z2_.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Filter::Kind kind_;
    double q_;
    int rate_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// The correction that takes the click out of a waveform's jump (a band-limited step).
double blep(double phase, double step) {
    // The phase runs from 0 to 1 with the jump at the wrap, and step is the advance per sample.
    // Just after the jump the correction rises from -1 to 0 within one step; just before it, from
    // 0 to 1. Everywhere else it is 0. A square wave thus gets 1 - 1 = 0 at phase 0, the middle of
    // its jump.
    if (phase < step) {
        phase /= step;
        return phase + phase - phase * phase - 1;
    }
    if (phase > 1 - step) {
        phase = (phase - 1) / step;
        return phase * phase + phase + phase + 1;
    }
    return 0;
}

double envelope(const Layer& layer, double t) {
    double level = layer.attack > 0 && t < layer.attack ? t / layer.attack : 1;
    // Falls 60 dB, to a thousandth, in each decay time counted from the end of the attack. With no
    // attack and decay=0.2, the level at 0.1 s is 10^-1.5, about 0.032. A decay of 0 means no fall
    // at all.
    if (layer.decay > 0 && t > layer.attack) level *= std::pow(10.0, -3.0 * (t - layer.attack) / layer.decay);
    double left = layer.length - t;
    if (layer.release > 0 && left < layer.release) level *= std::max(0.0, left / layer.release);
    return level;
}

// One sounding of a layer, from its start, without its repeats and echoes.
std::vector<float> voice(const Layer& layer, unsigned seed, int rate) {
    // Rounded up, so even the shortest layer has samples: 1 ms at 44100 is 44.1 and gives 45.
    std::size_t count = std::size_t(std::ceil(layer.length * rate));
    std::vector<float> out(count);
    Noise noise(seed, layer.colour);
    std::vector<BiquadFilter> filters;
    for (const auto& f : layer.filters) filters.emplace_back(f.kind, layer.q, rate);
    double phase = 0, modulator = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Runs from exactly 0 at the first sample to exactly 1 at the last, so a glide reaches its
        // end value. A single sample would divide by zero, hence the test.
        double t = double(i) / rate, along = count > 1 ? double(i) / double(count - 1) : 0;
        // Retuning takes a sine and a cosine, so it is done every 16 samples, which is often
        // enough to follow a glide. Sample 0 is included, so no filter runs untuned.
        if (i % 16 == 0) {
            for (std::size_t k = 0; k < filters.size(); ++k) filters[k].tune(layer.filters[k].cutoff.at(along));
        }
        double value = 0;
        if (layer.wave == Wave::noise) {
            value = noise.next();
        } else {
            // With step held to 0.5, the stretches that blep corrects before and after a jump
            // cannot overlap.
            double frequency = layer.pitch.at(along), step = std::min(0.5, frequency / rate);
            double p = phase;
            if (layer.fmIndex > 0) {
                // The depth is in radians and the phase in cycles, hence the division: a depth of
                // 2 moves the phase by up to 0.318 of a cycle. The sum can leave 0 to 1 on either
                // side, and subtracting the floor brings it back, -0.2 becoming 0.8, as the wave
                // shapes and blep expect.
                p += layer.fmIndex * std::sin(2 * std::numbers::pi * modulator) / (2 * std::numbers::pi);
                p -= std::floor(p);
                // The modulator follows the glide, keeping its ratio to the pitch: with fm=3.5:2 a
                // tone of 200 Hz is modulated at 700 Hz.
                modulator += frequency * layer.fmRatio / rate;
                modulator -= std::floor(modulator);
            }
            switch (layer.wave) {
                case Wave::sine:
                    value = std::sin(2 * std::numbers::pi * p);
                    break;
                case Wave::triangle:
                    // Goes from -1 up to 1 at half the cycle and back. It has corners but no jump,
                    // so it needs no blep.
                    value = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
                    break;
                case Wave::square: {
                    // The square also jumps down at half its cycle. Moving the phase by half a
                    // cycle puts that jump at 0, where blep looks for it, and the correction is
                    // subtracted because the jump goes down.
                    double shifted = p + 0.5 - std::floor(p + 0.5);
                    value = (p < 0.5 ? 1.0 : -1.0) + blep(p, step) - blep(shifted, step);
                    break;
                }
                case Wave::saw:
                    value = 2 * p - 1 - blep(p, step);
                    break;
                case Wave::noise:
                    break;
            }
            phase += frequency / rate;
            phase -= std::floor(phase);
        }
        for (auto& filter : filters) value = filter.run(value);
        // The envelope comes after the filters, so their ringing fades with the layer and nothing
        // sounds past its length.
        out[i] = float(value * envelope(layer, t));
    }
    return out;
}

// Adds to what is there and fills any gap before offset with silence. The part must not be the mix
// itself, because growing the mix can move its samples while they are read.
void addInto(std::vector<float>& mix, const std::vector<float>& part, std::size_t offset, double gain) {
    if (mix.size() < offset + part.size()) mix.resize(offset + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) mix[offset + i] += float(part[i] * gain);
}

}  // namespace

// Goes through the text line by line; an "effect" line opens an effect and the indented lines
// after it add layers to it. The first fault ends the reading with an exception, so a returned
// list is complete.
std::vector<Effect> parseEffects(std::string_view text, const std::string& fileName) {
    std::vector<Effect> effects;
    std::set<std::string, std::less<>> names;
    int number = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // The last line may lack its newline; then all that is left is removed and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        Reader reader(fileName, number);
        // A comment starts with '#' at the start of a line or after a space.
        for (std::size_t at = 0; (at = line.find('#', at)) != std::string_view::npos; ++at) {
            // The "#" in a note such as C#5 follows a letter, so it does not start a comment.
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
                line = line.substr(0, at);
                break;
            }
        }
        auto parts = words(line);
        if (parts.empty()) continue;
        bool indented = line[0] == ' ' || line[0] == '\t';
        if (!indented) {
            if (parts[0] != "effect") reader.fail("expected 'effect NAME'; a layer line is indented under its effect");
            if (parts.size() != 2) reader.fail("an effect line is 'effect NAME', and nothing else");
            if (!validName(parts[1])) reader.fail("an effect name has only letters, digits, '_' and '-'");
            if (!names.insert(std::string(parts[1])).second) {
                reader.fail("the effect '" + std::string(parts[1]) + "' is defined twice");
            }
            effects.push_back({std::string(parts[1]), number, {}});
            continue;
        }
        if (effects.empty()) reader.fail("a layer comes before any 'effect NAME' line");
        auto& effect = effects.back();
        Layer layer = parseLayer(reader, parts, number);
        // A seed of 0 stands for none given, so writing seed=0 also gets the seed made from the
        // name.
        if (layer.seed == 0) layer.seed = nameSeed(effect.name, effect.layers.size());
        double lastEnd = layer.start + (layer.repeat - 1) * layer.every + layer.length;
        // Reserves room for one more echo than synthesize plays. For echo=120ms:-8, 60/8 rounds up
        // to 8, adding 0.96 s, while the seventh echo at -56 dB is the last one heard.
        if (layer.echoDelay > 0) lastEnd += layer.echoDelay * std::ceil(-60.0 / layer.echoDb);
        if (lastEnd > longestEffect) reader.fail("this layer runs past " + std::to_string(int(longestEffect)) + " s");
        effect.layers.push_back(layer);
    }
    // Layers follow their effect line, so an effect without them shows only at the end; the
    // message points back to the line where it was opened.
    for (const auto& effect : effects) {
        if (effect.layers.empty()) {
            Reader(fileName, effect.line).fail("the effect '" + effect.name + "' has no layers");
        }
    }
    return effects;
}

Sound synthesize(const Effect& effect, int rate) {
    std::vector<float> mix;
    for (const auto& layer : effect.layers) {
        // Computed once and laid down for every repeat, so the repeats of a noise layer are
        // identical.
        auto one = voice(layer, layer.seed, rate);
        std::vector<float> sounding;
        for (int k = 0; k < layer.repeat; ++k) {
            // Each position is worked out from k rather than added up, so rounding to whole
            // samples does not build up over many repeats.
            addInto(sounding, one, std::size_t(std::llround((layer.start + k * layer.every) * rate)), 1.0);
        }
        if (layer.echoDelay > 0) {
            // The echoes are made from this copy; taken from sounding, they would include the
            // echoes already added.
            std::vector<float> dry = sounding;
            std::size_t delay = std::max<std::size_t>(1, std::size_t(std::llround(layer.echoDelay * rate)));
            // The nth echo comes n delays late at n times the gain in dB: for -8 the factors are
            // 0.398, 0.158 and so on, until the next would be 60 dB down or more.
            for (int n = 1; n * layer.echoDb > -60.0; ++n) {
                addInto(sounding, dry, n * delay, std::pow(10.0, n * layer.echoDb / 20.0));
            }
        }
        // The gain applies to the finished layer, so echoes keep their distance from the sound
        // they repeat.
        addInto(mix, sounding, 0, std::pow(10.0, layer.gainDb / 20.0));
    }
    return Sound{rate, 1, std::move(mix)};
}

Sound renderEffect(const Effect& effect, int rate) {
    Sound sound = synthesize(effect, rate);
    float peak = 0;
    for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
    // What lies 60 dB under the peak at either end is silence.
    float floor = peak * 0.001f;
    auto audible = [&](float s) { return std::fabs(s) > floor; };
    auto first = std::find_if(sound.samples.begin(), sound.samples.end(), audible);
    // Searching backwards and taking base() gives the position just past the last audible sample.
    // In a silent sound nothing is audible, so first is the end and last the beginning, which the
    // next check catches.
    auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), audible).base();
    if (peak == 0 || first >= last) throw SoundError("the effect '" + effect.name + "' is silent");
    // This also removes a wait before the earliest layer, so "at" only matters between the layers
    // of an effect. Trimming comes before levelling, so that level works on the part that is kept.
    sound.samples = std::vector<float>(first, last);
    level(sound, effectTarget);
    return sound;
}

}  // namespace tamboril::soundc
