#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tamboril {

// A WebP picture decoded to pixels, four bytes each (blue, green, red, alpha), row by row.
struct DecodedPicture {
    std::uint64_t job = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // empty when the bytes did not decode
};

// Decodes `bytes` to `width` x `height` pixels, reduced as it is decoded (0 x 0 for its own size).
// Safe on any thread: it touches nothing but its arguments.
DecodedPicture decodeWebp(const std::string& bytes, int width, int height);

// Decodes WebP pictures to pixels on worker threads. Making textures of them is the caller's, on its own
// thread. Each job holds its own copy of the bytes, so a package let go meanwhile takes nothing from under
// it. Pictures a frame needs go before those decoded ahead, and a caller that waits decodes too.
// Used from one thread; the workers share nothing with it but the queues, under the lock.
class PictureDecoder {
public:
    enum class Priority { Now, Ahead };

    // No thread at all for `threads` 0: every job is then decoded by the caller as it waits.
    explicit PictureDecoder(int threads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The job's number; its picture comes back from `collect` or `wait`.
    std::uint64_t submit(std::string bytes, int width, int height, Priority priority);
    // A job decoding ahead that a frame now needs goes to the front of the queue.
    void hurry(std::uint64_t job);
    // A job not yet begun is dropped; one under way is decoded and its picture dropped when it comes.
    void cancel(std::uint64_t job);
    // Every picture decoded since the last call, after waiting for those of `needed` (jobs submitted and
    // neither cancelled nor collected yet), decoding queued ones here meanwhile.
    std::vector<DecodedPicture> collect(const std::vector<std::uint64_t>& needed = {});
    // Jobs submitted and not yet collected or cancelled.
    std::size_t unfinished() const;

private:
    struct Job {
        std::uint64_t id = 0;
        std::string bytes;
        int width = 0;
        int height = 0;
    };

    void work();
    void hurryLocked(std::uint64_t job);
    // Takes the next job, the frame's first, and those decoding ahead only with `aheadToo`; false when
    // there is none.
    bool next(Job& job, bool aheadToo);
    void finish(DecodedPicture picture);

    mutable std::mutex lock_;
    std::condition_variable wake_;  // a job for the workers, or the end
    std::condition_variable done_;  // a picture for the caller
    std::deque<Job> now_;
    std::deque<Job> ahead_;
    std::vector<DecodedPicture> finished_;
    std::vector<std::uint64_t> cancelled_;  // under way when they were cancelled
    std::uint64_t lastJob_ = 0;
    std::vector<std::uint64_t> underWay_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace tamboril
