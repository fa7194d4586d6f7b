/*
 * Turns command line words into a request, and the request into a picture of a class from a
 * package. The class is placed on a stage, the steps are taken picture by picture, and a draw list
 * is kept after each picture's steps. All pictures share that one stage, so what a step changes
 * carries over into the later ones. A single list is painted as it is; several are laid out on a
 * captioned sheet. Failures travel back as text in the result, beside warnings that do not stop
 * the drawing.
 */
#include "tools/preview/preview.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/language.h"
#include "platform/package.h"
#include "platform/stage.h"
#include "tools/common/clip_path.h"

namespace tamboril::preview {

namespace {

// A plain name is looked for among the built packages first; anything with a slash is a path.
std::string packagePath(const std::string& package, const std::string& folder) {
    if (package.find('/') != std::string::npos || folder.empty()) return package;
    std::string built = folder + "/" + package;
    // The built package wins when both files exist. Its path is also the answer when neither does,
    // so the error message names the folder that was searched.
    if (std::ifstream(built, std::ios::binary) || !std::ifstream(package, std::ios::binary)) return built;
    return package;
}

// Gives the assets, or the message to show. The file is read whole into memory first, because the
// loader takes the bytes and not a path.
std::variant<std::shared_ptr<const Assets>, std::string> loadPackage(const std::string& package,
                                                                     const std::string& folder) {
    const std::string path = packagePath(package, folder);
    std::ifstream file(path, std::ios::binary);
    if (!file) return "no package '" + package + "' (looked for " + path + ")";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Only looked at: its code, if any, is never loaded, so that opening a file cannot run anything.
    auto opened = PackageLoader::openWithoutCode(bytes.str());
    if (!opened.package) return "'" + path + "': " + opened.error;
    return opened.package->assets();
}

// The topmost clip that the path matches: a shown one if there is any, as a play script would find it,
// else a hidden one, so that `+PATH` can show it.
Clip findClip(const Clip& root, const std::string& path) {
    // A malformed path such as `a..b` comes back as an absent clip too, so callers report it like
    // a path without a match.
    return ClipPath(path).topmost(root, true);
}

// The whole text has to be the number: `12a`, an empty text and a value too large for an int all
// give nothing. A leading minus is accepted, a leading plus is not.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A frame as clip descriptions write it: a number, a label or `end`, with an optional +N or -N.
// The frame number, or why there is none.
std::variant<int, std::string> frameNumber(const Clip& clip, const std::string& frame) {
    std::string base = frame;
    int offset = 0;
    // The search starts at the second character, so a sign at the very front stays part of the
    // base. In `end-2` the sign is at index 3: the base is `end` and the offset -2, which is frame
    // 18 of a clip with 20.
    if (auto sign = frame.find_first_of("+-", 1); sign != std::string::npos) {
        auto amount = wholeNumber(std::string_view(frame).substr(sign + 1));
        if (!amount) return "'" + frame + "' is not a frame";
        offset = frame[sign] == '+' ? *amount : -*amount;
        base = frame.substr(0, sign);
    }
    int number = 0;
    // Numbers and `end` are tried before labels, so a label spelled like either of them is not
    // reached by its name.
    if (auto given = wholeNumber(base)) {
        number = *given;
    } else if (base == "end") {
        number = clip.totalFrames();
    } else {
        number = clip.frameOf(base);
        if (number == 0) {
            std::string known;
            for (const auto& label : clip.labels()) known += (known.empty() ? "" : ", ") + label.name;
            return "'" + clip.name() + "' has no label '" + base + "'" +
                   (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")");
        }
    }
    number += offset;
    // Checked after the offset is added, so `end+1` is refused with a message and not pulled back
    // to the last frame.
    if (number < 1 || number > clip.totalFrames()) {
        return "'" + clip.name() + "' has no frame " + std::to_string(number) + " (it has " +
               std::to_string(clip.totalFrames()) + ")";
    }
    return number;
}

// Splits the words of the command line into pictures at every ",".
std::vector<std::vector<std::string>> pictureSteps(const std::vector<std::string>& words) {
    // There is one picture from the start, so a command line without steps still draws the class.
    std::vector<std::vector<std::string>> pictures(1);
    for (const auto& word : words) {
        std::size_t start = 0;
        // A comma at the end of a word leaves start equal to the word's size, which substr still
        // accepts as an empty piece. The words `5,` and `end` therefore make two pictures, with
        // one step each.
        while (start <= word.size()) {
            auto comma = word.find(',', start);
            // Without a further comma the count is far larger than the word, and substr cuts it to
            // what is left.
            std::string piece = word.substr(start, comma - start);
            if (!piece.empty()) pictures.back().push_back(piece);
            if (comma == std::string::npos) break;
            pictures.emplace_back();
            start = comma + 1;
        }
    }
    return pictures;
}

std::string joined(const std::vector<std::string>& steps) {
    std::string text;
    for (const auto& step : steps) text += (text.empty() ? "" : " ") + step;
    return text;
}

constexpr Color boxColor = 0xff2fd0;

TextData labelStyle(float size, Color color, TextAlign align) {
    TextData style;
    style.size = size;
    style.color = color;
    style.outline = 0x000000;
    style.align = align;
    style.anchor = TextAnchor::Top;
    style.bold = true;
    return style;
}

// Names of hit boxes: one size for a picture at full size, a larger one for a contact sheet, which
// shows the stage at half size.
const TextData& boxLabelStyle(bool onSheet) {
    static const TextData full = labelStyle(14, boxColor, TextAlign::Start);
    static const TextData sheet = labelStyle(24, boxColor, TextAlign::Start);
    return onSheet ? sheet : full;
}

const TextData& captionStyle() {
    static const TextData style = labelStyle(17, 0xf2f2f2, TextAlign::Start);
    return style;
}

DrawItem fill(const Rect& box, Color color, float alpha = 1) {
    DrawItem item;
    item.kind = DrawItem::Kind::Fill;
    item.box = box;
    item.color = color;
    item.alpha = alpha;
    return item;
}

// The item holds only the address of the style, so the style must outlive every list the item is
// copied into. The styles passed here are function statics for that reason.
DrawItem label(const Rect& box, std::string text, const TextData& style) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.box = box;
    item.style = &style;
    item.text = std::move(text);
    item.color = 0xffffff;
    return item;
}

// The clips that presses reach, each with the box around the points where a press has it as its
// target: what a finger on the glass would hit, covered parts left out.
std::vector<std::pair<Clip, Rect>> hitBoxes(const Stage& stage) {
    constexpr float step = 2;
    std::vector<std::pair<Clip, Rect>> boxes;
    // Counted in whole steps, so that every row and column is sampled at its exact place.
    for (int row = 0; row < static_cast<int>(stageHeight / step); ++row) {
        // Samples sit in the middle of their cell: row 3 is tested at y = 7 and stands for 6 to 8.
        // A clip smaller than a cell can fall between the samples and get no box.
        const float y = step / 2 + static_cast<float>(row) * step;
        for (int column = 0; column < static_cast<int>(stageWidth / step); ++column) {
            const float x = step / 2 + static_cast<float>(column) * step;
            Clip target = stage.targetAt({x, y});
            // A press that reaches nothing, or only the root, belongs to no clip worth a box.
            if (!target || target == stage.root()) continue;
            Rect cell{x - step / 2, y - step / 2, step, step};
            auto found = std::find_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.first == target; });
            if (found == boxes.end()) {
                boxes.emplace_back(target, cell);
            } else {
                // The box grows to enclose every cell found, so for a clip that is partly covered
                // or not rectangular it can also take in points that go to another clip.
                found->second = found->second.united(cell);
            }
        }
    }
    return boxes;
}

// Lines and names are drawn in stage units, and a sheet halves them. They start larger there: a
// line of 3 ends up 1.5 wide and a name 30 high ends up 15.
void addBoxes(const Stage& stage, DrawList& list, bool onSheet) {
    const float line = onSheet ? 3 : 2;
    const float labelHeight = onSheet ? 30 : 18;
    std::vector<Rect> labels;
    for (const auto& [clip, box] : hitBoxes(stage)) {
        // All four edges lie within the box, so the outline marks no point outside it.
        list.push_back(fill({box.x, box.y, box.width, line}, boxColor));
        list.push_back(fill({box.x, box.bottom() - line, box.width, line}, boxColor));
        list.push_back(fill({box.x, box.y, line, box.height}, boxColor));
        list.push_back(fill({box.right() - line, box.y, line, box.height}, boxColor));
        // Inside the top left corner, or above the box where it is too small to hold the name.
        Rect place{box.x + line + 3,
                   box.height >= labelHeight + 6 ? box.y + line + 1 : std::max(0.0f, box.y - labelHeight),
                   labelHeight * 0.6f * static_cast<float>(clip.name().size()), labelHeight};
        // Boxes that share a corner would write their names over one another: the later one moves down.
        while (std::any_of(labels.begin(), labels.end(), [&](const Rect& used) { return used.overlaps(place); })) {
            // Every move goes one label height further down and the names already placed are
            // finite, so the loop ends.
            place.y += labelHeight;
        }
        // The remembered width is an estimate of 0.6 label heights per character: a name of 5
        // characters at full size counts as 54 units wide.
        labels.push_back(place);
        // The text gets its own fixed width of 400, since the estimate serves only the overlap
        // test.
        list.push_back(label({place.x, place.y, 400, labelHeight}, clip.name(), boxLabelStyle(onSheet)));
    }
}

// The sheet's matrix is on the left, so it applies after the item's own placement. The glow's blur
// is a length outside the matrix and has to be scaled by itself. The mask is left to the caller.
DrawItem placed(DrawItem item, const Matrix& toSheet, float scale) {
    item.toStage = toSheet * item.toStage;
    item.glowBlur *= scale;
    return item;
}

// Lays the pictures out in a grid, each shrunk to half the stage and captioned with its steps.
// The sheet's own coordinates are its pixels; the painter stretches the stage to the sheet, which
// `toStage` undoes.
struct Sheet {
    static constexpr float pictureWidth = 640;
    static constexpr float pictureHeight = 360;
    static constexpr float captionHeight = 30;
    static constexpr float gap = 14;

    int columns = 1;
    int rows = 1;
    int width = 0;
    int height = 0;
    DrawList list;

    // The grid is as square as it can be: 5 pictures give 3 columns and 2 rows, a sheet of 1976 by
    // 822. At least one picture is needed, as the row count divides by the columns.
    explicit Sheet(int pictures) {
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pictures))));
        rows = (pictures + columns - 1) / columns;
        width = static_cast<int>(static_cast<float>(columns) * (pictureWidth + gap) + gap);
        height = static_cast<int>(static_cast<float>(rows) * (pictureHeight + captionHeight + gap) + gap);
        // The background is given in stage coordinates, so it covers the whole sheet without going
        // through toStage.
        list.push_back(fill(stageRect, 0x2b2b30));
    }

    // The two axes shrink by different factors, because the sheet seldom has the stage's
    // proportions. Undoing each stretch separately keeps the pictures undistorted.
    Matrix toStage() const {
        return {stageWidth / static_cast<float>(width), 0, 0, stageHeight / static_cast<float>(height), 0, 0};
    }

    void add(int index, const DrawList& picture, const std::string& caption) {
        // Cells fill row by row: with 3 columns, index 4 is the second cell of the second row, at
        // left 668 and top 418.
        const int row = index / columns;
        const float left = gap + static_cast<float>(index % columns) * (pictureWidth + gap);
        const float top = gap + static_cast<float>(row) * (pictureHeight + captionHeight + gap);
        const float scale = pictureWidth / stageWidth;
        const Matrix sheet = toStage();
        // Read from the right: the picture is first shrunk and moved to its cell in sheet pixels,
        // then taken to stage coordinates.
        const Matrix toCell = sheet * Matrix{scale, 0, 0, scale, left, top};
        const Rect cell = sheet.apply(Rect{left, top, pictureWidth, pictureHeight});
        // A blur is one length and cannot follow two stretches, so their mean is used. For the
        // sheet of 1976 by 822 on a stage of 1280 by 720 they are 1.54 and 1.14, and 0.5 / 1.34
        // gives about 0.37.
        const float blurScale = scale * 2 / (1 / sheet.a + 1 / sheet.d);

        // Parts of the stage that a picture leaves unpainted show this black and not the sheet's
        // grey.
        DrawItem back = fill(cell, 0x000000);
        list.push_back(back);
        for (const auto& item : picture) {
            DrawItem moved = placed(item, toCell, blurScale);
            // Every item gets a mask, even one that had none: clips may reach beyond the stage and
            // would otherwise spill over the neighbouring cells and captions.
            moved.mask = item.mask ? toCell.apply(*item.mask).intersected(cell) : cell;
            // An item whose mask misses the cell keeps a mask of no size. Removing the mask would
            // show the item in full.
            if (moved.mask->empty()) moved.mask = Rect{cell.x, cell.y, 0, 0};
            list.push_back(std::move(moved));
        }
        DrawItem text =
            label({left, top + pictureHeight + 4, pictureWidth, captionHeight - 4}, caption, captionStyle());
        // The caption is placed in sheet pixels and skips the picture's scale, so its text is not
        // halved. Its mask cuts a long list of steps at the cell's edge.
        text.toStage = sheet;
        text.mask = sheet.apply(Rect{left, top + pictureHeight, pictureWidth, captionHeight});
        list.push_back(std::move(text));
    }
};

// A 24th of a second is 41.67 ms, so 41 would fall short of a whole frame.
constexpr auto oneFrame = std::chrono::milliseconds(42);  // a little over 1/24 s

}  // namespace

// Options may stand anywhere, even between steps. The first three other words are the package, the
// class and the output file, and the rest are steps in their order. Only a double dash marks an
// option, so `-n4` passes through as a step that hides a clip.
std::variant<Request, std::string> parseArguments(const std::vector<std::string>& arguments) {
    Request request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--boxes") {
            request.boxes = true;
        } else if (word == "--language") {
            if (i + 1 >= arguments.size()) return "--language needs a language id";
            request.language = arguments[++i];
            // Checked here so that a mistyped id ends the run before any package is opened.
            if (!languageIndex(request.language)) return "'" + request.language + "' is not a language id";
        } else if (word.starts_with("--")) {
            return "unknown option '" + word + "'";
        } else if (positional.size() < 3) {
            positional.push_back(word);
        } else {
            request.steps.push_back(word);
        }
    }
    if (positional.size() < 3) return "usage: preview PACKAGE CLASS OUT.png [--language ID] [--boxes] STEP...";
    request.package = positional[0];
    request.className = positional[1];
    request.out = positional[2];
    return request;
}

Result render(const Request& request, const std::string& packageFolder) {
    Result result;
    auto loaded = loadPackage(request.package, packageFolder);
    if (auto* error = std::get_if<std::string>(&loaded)) {
        result.error = *error;
        return result;
    }
    auto assets = std::get<std::shared_ptr<const Assets>>(loaded);

    Stage stage;
    stage.addAssets(assets);
    stage.setLanguage(request.language);
    // Gives an absent clip for an unknown class, which the callers turn into noClass's message.
    // New clips go under the root beside the main one, so paths in later steps can reach them as
    // well.
    auto create = [&](const std::string& className) -> Clip {
        if (!stage.hasClass(className)) return {};
        Clip clip = stage.create(assets, className);
        stage.root().addChild(clip);
        return clip;
    };
    auto noClass = [&](const std::string& className) {
        std::string known;
        for (const auto& [name, node] : assets->artwork().classes) known += (known.empty() ? "" : ", ") + name;
        return "package '" + request.package + "' has no class '" + className + "' (it has " + known + ")";
    };
    Clip main = create(request.className);
    if (!main) {
        result.error = noClass(request.className);
        return result;
    }

    // Each step, or why it cannot be taken.
    auto take = [&](const std::string& step) -> std::optional<std::string> {
        if (step.starts_with("@")) {
            if (!create(step.substr(1))) return noClass(step.substr(1));
            return std::nullopt;
        }
        // A sign at the front always means show or hide, so a frame relative to nothing, such as
        // `+2`, is read as a clip's name.
        if (step.starts_with("+") || step.starts_with("-")) {
            const std::string path = step.substr(1);
            Clip clip = findClip(main.parent(), path);
            if (!clip) return "no clip matches '" + path + "'";
            clip.setVisible(step[0] == '+');
            return std::nullopt;
        }
        Clip clip = main;
        std::string frame = step;
        // The first `=` splits the step: `n4.mc4=end-1` sends the clip `n4.mc4` to the frame
        // before its last. Without one, the whole step is a frame of the main clip.
        if (auto equals = step.find('='); equals != std::string::npos) {
            const std::string path = step.substr(0, equals);
            frame = step.substr(equals + 1);
            clip = findClip(main.parent(), path);
            if (!clip) return "no clip matches '" + path + "'";
        }
        if (frame.empty()) return "no frame given";
        auto number = frameNumber(clip, frame);
        if (auto* why = std::get_if<std::string>(&number)) return *why;
        clip.gotoAndStop(std::get<int>(number));
        return std::nullopt;
    };

    auto pictures = pictureSteps(request.steps);
    result.pictures = static_cast<int>(pictures.size());
    std::vector<DrawList> lists;
    for (const auto& steps : pictures) {
        for (const auto& step : steps) {
            // The first step that fails ends the whole run without an image, even when earlier
            // pictures were ready.
            if (auto why = take(step)) {
                result.error = "step '" + step + "': " + *why;
                return result;
            }
        }
        // One frame passes for every picture, also for one without steps, so a clip that no step
        // has stopped may move on between pictures. Boxes are measured after this, on the same
        // state that is drawn.
        stage.advance(oneFrame);
        DrawList list = stage.drawList();
        if (request.boxes) addBoxes(stage, list, pictures.size() > 1);
        lists.push_back(std::move(list));
    }
    // This assignment replaces the list, so it has to come before the painter's messages are
    // appended below.
    result.warnings = stage.takeMissing();

    // Both branches set the image. The caller uses it without a check whenever there is no error,
    // so a new way out of this function must set one or the other.
    if (lists.size() == 1) {
        result.image = std::make_unique<Offscreen>();
        result.image->paint(lists.front());
    } else {
        Sheet sheet(static_cast<int>(lists.size()));
        for (std::size_t i = 0; i < lists.size(); ++i) {
            sheet.add(static_cast<int>(i), lists[i], pictures[i].empty() ? "(no steps)" : joined(pictures[i]));
        }
        result.image = std::make_unique<Offscreen>(sheet.width, sheet.height);
        result.image->paint(sheet.list);
    }
    // What the painter reports becomes one warning per line, and the image is still handed back.
    if (auto errors = result.image->takeErrors(); !errors.empty()) {
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) result.warnings.push_back(line);
        }
    }
    return result;
}

}  // namespace tamboril::preview
