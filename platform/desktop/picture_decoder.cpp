/*
 * Turns WebP bytes into pixel buffers, on worker threads or on the thread that waits for them. A
 * job passes from one of two queues to the list under way, and its picture to the finished list,
 * which `collect` empties. One lock guards these lists and is not held while a picture is decoded.
 * A decode once begun is not interrupted: its number is noted as dropped, and the worker's picture
 * is thrown away when it arrives.
 */
#include "platform/desktop/picture_decoder.h"

#include <sys/resource.h>
#include <unistd.h>
#include <webp/decode.h>

#include <algorithm>
#include <optional>

namespace tamboril {

namespace {

// Above this many pixels a picture a frame waits for is also decoded with libwebp's own second thread,
// which filters while the next rows are decoded.
constexpr long threadedFrom = 1'000'000;
// The niceness of the workers decoding ahead: the least of the machine's time.
constexpr int lowestPriority = 19;

}  // namespace

// A failure reported by libwebp returns a 0 x 0 picture without pixels, as the fields are filled
// in only after a successful decode.
DecodedPicture decodeWebp(const std::string& bytes, int width, int height, bool threaded) {
    DecodedPicture out;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int ownWidth = 0;
    int ownHeight = 0;
    if (!WebPGetInfo(data, bytes.size(), &ownWidth, &ownHeight)) return out;
    // One missing side is enough to fall back to the picture's own size: 300 x 0 does not mean 300
    // wide in proportion.
    if (width <= 0 || height <= 0) {
        width = ownWidth;
        height = ownHeight;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return out;
    // Widened before multiplying, so that the product is not computed in int. 1280 x 720 takes
    // 3,686,400 bytes, in rows of 5120.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (width != ownWidth || height != ownHeight) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    // The picture's own size counts here, not the reduced one: 1000 x 1000 reaches the threshold
    // even when drawn small.
    config.options.use_threads = threaded && static_cast<long>(ownWidth) * ownHeight >= threadedFrom ? 1 : 0;
    // Byte by byte as the texture's format lies in memory; the scaler weighs colours by their alpha.
    config.output.colorspace = MODE_BGRA;
    // libwebp writes straight into `pixels`, which must keep its size and place until the decode
    // ends. Freeing the output buffer below leaves external memory alone.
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

// Threads start in the body, once the lock, queues and other members they use have been
// constructed.
PictureDecoder::PictureDecoder(int nowThreads, int aheadThreads) : nowWorkers_(std::max(nowThreads, 0)) {
    for (int i = 0; i < nowThreads; ++i) workers_.emplace_back([this] { work(false); });
    for (int i = 0; i < aheadThreads; ++i) workers_.emplace_back([this] { work(true); });
}

// Queued jobs are discarded, but a decode under way runs to its end before its worker can be
// joined.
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
        // Numbers start at 1, so the 0 of a default DecodedPicture belongs to no job.
        id = ++lastJob_;
        Job job{id, std::make_shared<const std::string>(std::move(bytes)), width, height};
        (priority == Priority::Now ? now_ : ahead_).push_back(std::move(job));
    }
    // Both kinds of worker sleep on this one condition; waking a single thread could pick one
    // whose own queue is empty.
    wake_.notify_all();
    return id;
}

void PictureDecoder::hurry(std::uint64_t job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        hurryLocked(job);
    }
    wake_.notify_all();
}

// The caller holds `lock_`. A job that is not in the ahead queue, because it is under way,
// finished or unknown, is left as it is.
void PictureDecoder::hurryLocked(std::uint64_t job) {
    const auto found = std::find_if(ahead_.begin(), ahead_.end(), [job](const Job& j) { return j.id == job; });
    if (found == ahead_.end()) return;
    now_.push_back(std::move(*found));
    ahead_.erase(found);
}

void PictureDecoder::cancel(std::uint64_t job) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto same = [job](const Job& j) { return j.id == job; };
    std::erase_if(now_, same);
    std::erase_if(ahead_, same);
    std::erase_if(finished_, [job](const DecodedPicture& picture) { return picture.job == job; });
    for (const UnderWay& u : underWay_) {
        // The number is noted once at most, since `finish` removes one entry for the one picture
        // the worker delivers.
        if (u.job.id == job && std::find(dropped_.begin(), dropped_.end(), job) == dropped_.end()) {
            dropped_.push_back(job);
        }
    }
}

bool PictureDecoder::queued(std::uint64_t job) const {
    const auto same = [job](const Job& j) { return j.id == job; };
    return std::any_of(now_.begin(), now_.end(), same) || std::any_of(ahead_.begin(), ahead_.end(), same);
}

// The caller holds `lock_`. Unknown, cancelled and finished jobs give false, so waiting for them
// ends at once.
bool PictureDecoder::toCome(std::uint64_t job) const {
    if (queued(job)) return true;
    const bool dropped = std::find(dropped_.begin(), dropped_.end(), job) != dropped_.end();
    return std::any_of(underWay_.begin(), underWay_.end(),
                       [&](const UnderWay& u) { return u.job.id == job && (u.byCaller || !dropped); });
}

void PictureDecoder::finish(DecodedPicture picture, bool byCaller) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // A job taken over by the caller has two entries with the same number, so `byCaller` tells
        // which of them has ended.
        const auto mine = std::find_if(underWay_.begin(), underWay_.end(), [&](const UnderWay& u) {
            return u.job.id == picture.job && u.byCaller == byCaller;
        });
        if (mine != underWay_.end()) underWay_.erase(mine);
        const auto dropped = std::find(dropped_.begin(), dropped_.end(), picture.job);
        // Only a worker's picture is dropped. If job 7 was taken over, the caller's picture of it
        // is kept and the worker's discarded, whichever comes first.
        if (!byCaller && dropped != dropped_.end()) {
            dropped_.erase(dropped);
        } else {
            finished_.push_back(std::move(picture));
        }
    }
    done_.notify_all();
}

void PictureDecoder::work(bool ahead) {
    // Only this thread's niceness changes.
    if (ahead) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), lowestPriority);
    std::deque<Job>& queue = ahead ? ahead_ : now_;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return stopping_ || !queue.empty(); });
            if (stopping_) return;
            job = std::move(queue.front());
            queue.pop_front();
            // Listed under the same lock that took it off the queue, so that `toCome` finds the
            // job in one place or the other at any moment.
            underWay_.push_back({job, ahead, false});
        }
        DecodedPicture picture = decodeWebp(*job.bytes, job.width, job.height, !ahead);
        picture.job = job.id;
        // A picture that failed to decode is delivered too, with empty pixels, so a caller waiting
        // for it is released.
        finish(std::move(picture), false);
    }
}

std::vector<DecodedPicture> PictureDecoder::collect(const std::vector<std::uint64_t>& needed, bool oneAtLeast) {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        const bool waiting = std::any_of(needed.begin(), needed.end(), [this](std::uint64_t id) { return toCome(id); });
        // With `oneAtLeast`, any finished picture ends the wait, even one that is not in `needed`.
        if (!waiting || (oneAtLeast && !finished_.empty())) break;
        for (std::uint64_t id : needed) hurryLocked(id);
        // A needed job under way at the lowest priority is decoded here, and so is one still queued when
        // there is no worker for it. Otherwise the caller only waits, and makes textures of the pictures
        // as they come, so that few decoded ones wait in memory at a time.
        std::optional<Job> mine;
        if (!now_.empty() && nowWorkers_ == 0) {
            mine = std::move(now_.front());
            now_.pop_front();
        } else {
            for (const UnderWay& u : underWay_) {
                const bool needs = std::find(needed.begin(), needed.end(), u.job.id) != needed.end();
                if (u.ahead && needs && std::find(dropped_.begin(), dropped_.end(), u.job.id) == dropped_.end()) {
                    mine = u.job;
                    // The worker's copy is now unwanted. The mark also keeps the next round from
                    // taking the same job over again.
                    dropped_.push_back(u.job.id);
                    break;
                }
            }
        }
        if (!mine) {
            done_.wait(hold);
            continue;
        }
        underWay_.push_back({*mine, false, true});
        // Workers need the lock to take jobs and deliver pictures while this thread decodes.
        hold.unlock();
        DecodedPicture picture = decodeWebp(*mine->bytes, mine->width, mine->height);
        picture.job = mine->id;
        finish(std::move(picture), true);
        hold.lock();
    }
    std::vector<DecodedPicture> out = std::move(finished_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    finished_.clear();
    return out;
}

// Finished pictures still waiting for `collect` count as well, while a worker's dropped decode
// does not, although it is still running.
std::size_t PictureDecoder::unfinished() const {
    std::lock_guard<std::mutex> hold(lock_);
    std::size_t count = now_.size() + ahead_.size() + finished_.size();
    for (const UnderWay& u : underWay_) {
        if (u.byCaller || std::find(dropped_.begin(), dropped_.end(), u.job.id) == dropped_.end()) ++count;
    }
    return count;
}

}  // namespace tamboril
