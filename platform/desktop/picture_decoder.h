#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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

// Decodes `bytes` to `width` x `height` pixels, reduced as it is decoded (0 x 0 for its own size), a large
// one with libwebp's second thread when `threaded`. Safe on any thread: it touches nothing but its
// arguments.
DecodedPicture decodeWebp(const std::string& bytes, int width, int height, bool threaded = true);

// Decodes WebP pictures to pixels on worker threads. Making textures of them is the caller's, on its own
// thread. Each job holds its own copy of the bytes, so a package let go meanwhile takes nothing from under
// it. Pictures a frame needs are decoded by the workers for now (by the caller as it waits, when there
// are none); those decoded ahead by workers of the lowest priority, which take nothing from the game's
// own threads, and a frame that needs one of them under way decodes it itself rather than wait on it. Used from one
// thread; the workers share nothing with it but what the lock guards.
class PictureDecoder {
public:
    enum class Priority { Now, Ahead };

    // With no workers of a kind, the caller decodes what it waits for.
    PictureDecoder(int nowThreads, int aheadThreads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The job's number; its picture comes back from `collect`.
    std::uint64_t submit(std::string bytes, int width, int height, Priority priority);
    // A job decoding ahead that a frame now needs goes to the front.
    void hurry(std::uint64_t job);
    // The job's picture will not come back, whether it was begun or not.
    void cancel(std::uint64_t job);
    // The pictures decoded since the last call. First it waits until none of `needed` is still to come
    // (or, with `oneAtLeast`, until some picture has come).
    std::vector<DecodedPicture> collect(const std::vector<std::uint64_t>& needed = {}, bool oneAtLeast = false);
    // Jobs submitted whose pictures have not been collected, nor cancelled.
    std::size_t unfinished() const;

private:
    struct Job {
        std::uint64_t id = 0;
        std::shared_ptr<const std::string> bytes;
        int width = 0;
        int height = 0;
    };
    struct UnderWay {
        Job job;
        bool ahead = false;  // by a worker of the lowest priority
        bool byCaller = false;
    };

    void work(bool ahead);
    void hurryLocked(std::uint64_t job);
    bool queued(std::uint64_t job) const;
    // Whether the job's picture is still to come.
    bool toCome(std::uint64_t job) const;
    void finish(DecodedPicture picture, bool byCaller);

    mutable std::mutex lock_;
    std::condition_variable wake_;  // a job for the workers, or the end
    std::condition_variable done_;  // a picture for the caller
    std::deque<Job> now_;
    std::deque<Job> ahead_;
    std::vector<UnderWay> underWay_;
    std::vector<DecodedPicture> finished_;
    // Under way on a worker when cancelled or taken over by the caller: what the worker makes is dropped.
    std::vector<std::uint64_t> dropped_;
    int nowWorkers_ = 0;
    std::uint64_t lastJob_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace tamboril
