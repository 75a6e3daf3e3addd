#pragma once
// Helpers shared by the fuzz targets: a byte reader over the input, a quiet
// log, and a check that stops the run the way a sanitizer does.
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// A property that must hold whatever the input: a failure is a finding.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// Takes the input apart: small numbers first, the rest as text.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int64_t Int64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return std::int64_t(v);
    }
    // A text of up to maxLength bytes, its length from the next byte.
    std::string Text(std::size_t maxLength = 64) {
        std::size_t n = Byte() % (maxLength + 1);
        n = std::min(n, size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), size_ - std::min(at_, size_));
        at_ = size_;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A folder of this process's own, emptied for each input and removed at exit.
inline std::filesystem::path EmptyFolder(const char* prefix) {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder{std::filesystem::temp_directory_path() /
                               (std::string(prefix) + std::to_string(::getpid()))};
    std::error_code ec;
    std::filesystem::remove_all(folder.path, ec);
    std::filesystem::create_directories(folder.path);
    return folder.path;
}

// Log lines are expected (warnings about bad input); they are not shown.
inline void QuietLog() {
    static const bool once = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)once;
}

}   // namespace fuzz
