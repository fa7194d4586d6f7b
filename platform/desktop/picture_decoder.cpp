#include "platform/desktop/picture_decoder.h"

#include <webp/decode.h>

#include <algorithm>

namespace tamboril {

namespace {

// Above this many pixels a picture is also decoded with libwebp's own second thread, which filters
// while the next rows are decoded: a large room is then ready in not much more than half the time.
constexpr long threadedFrom = 1'000'000;

}  // namespace

DecodedPicture decodeWebp(const std::string& bytes, int width, int height) {
    DecodedPicture out;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int ownWidth = 0;
    int ownHeight = 0;
    if (!WebPGetInfo(data, bytes.size(), &ownWidth, &ownHeight)) return out;
    if (width <= 0 || height <= 0) {
        width = ownWidth;
        height = ownHeight;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return out;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (width != ownWidth || height != ownHeight) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    config.options.use_threads = static_cast<long>(ownWidth) * ownHeight >= threadedFrom ? 1 : 0;
    // Byte by byte as the texture's format lies in memory; the scaler weighs colours by their alpha.
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = pixels.size();
    const VP8StatusCode status = WebPDecode(data, bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return out;
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return out;
}

PictureDecoder::PictureDecoder(int threads) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        now_.clear();
        ahead_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::uint64_t PictureDecoder::submit(std::string bytes, int width, int height, Priority priority) {
    std::uint64_t id = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        id = ++lastJob_;
        Job job{id, std::move(bytes), width, height};
        (priority == Priority::Now ? now_ : ahead_).push_back(std::move(job));
    }
    wake_.notify_one();
    return id;
}

void PictureDecoder::hurry(std::uint64_t job) {
    std::lock_guard<std::mutex> hold(lock_);
    hurryLocked(job);
}

void PictureDecoder::hurryLocked(std::uint64_t job) {
    const auto found = std::find_if(ahead_.begin(), ahead_.end(), [job](const Job& j) { return j.id == job; });
    if (found == ahead_.end()) return;
    now_.push_back(std::move(*found));
    ahead_.erase(found);
}

void PictureDecoder::cancel(std::uint64_t job) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto same = [job](const Job& j) { return j.id == job; };
    const auto drop = [&](std::deque<Job>& queue) {
        const auto found = std::find_if(queue.begin(), queue.end(), same);
        if (found == queue.end()) return false;
        queue.erase(found);
        return true;
    };
    if (drop(now_) || drop(ahead_)) return;
    const auto done = std::find_if(finished_.begin(), finished_.end(),
                                   [job](const DecodedPicture& picture) { return picture.job == job; });
    if (done != finished_.end()) {
        finished_.erase(done);
        return;
    }
    if (std::find(underWay_.begin(), underWay_.end(), job) != underWay_.end()) cancelled_.push_back(job);
}

bool PictureDecoder::next(Job& job, bool aheadToo) {
    std::deque<Job>& queue = now_.empty() && aheadToo ? ahead_ : now_;
    if (queue.empty()) return false;
    job = std::move(queue.front());
    queue.pop_front();
    underWay_.push_back(job.id);
    return true;
}

void PictureDecoder::finish(DecodedPicture picture) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::erase(underWay_, picture.job);
        const auto dropped = std::find(cancelled_.begin(), cancelled_.end(), picture.job);
        if (dropped != cancelled_.end()) {
            cancelled_.erase(dropped);
        } else {
            finished_.push_back(std::move(picture));
        }
    }
    done_.notify_all();
}

void PictureDecoder::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [this] { return stopping_ || !now_.empty() || !ahead_.empty(); });
            if (stopping_) return;
            next(job, true);
        }
        DecodedPicture picture = decodeWebp(job.bytes, job.width, job.height);
        picture.job = job.id;
        finish(std::move(picture));
    }
}

std::vector<DecodedPicture> PictureDecoder::collect(const std::vector<std::uint64_t>& needed) {
    std::unique_lock<std::mutex> hold(lock_);
    // A job is still to come while it is queued or under way and not yet among the finished.
    const auto waiting = [&](std::uint64_t id) {
        const auto same = [id](const Job& j) { return j.id == id; };
        if (std::any_of(now_.begin(), now_.end(), same) || std::any_of(ahead_.begin(), ahead_.end(), same)) {
            return true;
        }
        if (std::any_of(finished_.begin(), finished_.end(),
                        [id](const DecodedPicture& picture) { return picture.job == id; })) {
            return false;
        }
        return std::find(underWay_.begin(), underWay_.end(), id) != underWay_.end() &&
               std::find(cancelled_.begin(), cancelled_.end(), id) == cancelled_.end();
    };
    for (;;) {
        if (std::none_of(needed.begin(), needed.end(), waiting)) break;
        // The needed ones still queued are the frame's; the caller decodes them too rather than idling.
        for (std::uint64_t id : needed) hurryLocked(id);
        Job job;
        if (next(job, false)) {
            hold.unlock();
            DecodedPicture picture = decodeWebp(job.bytes, job.width, job.height);
            picture.job = job.id;
            finish(std::move(picture));
            hold.lock();
            continue;
        }
        done_.wait(hold);
    }
    std::vector<DecodedPicture> out = std::move(finished_);
    finished_.clear();
    return out;
}

std::size_t PictureDecoder::unfinished() const {
    std::lock_guard<std::mutex> hold(lock_);
    return now_.size() + ahead_.size() + underWay_.size() - cancelled_.size() + finished_.size();
}

}  // namespace tamboril
