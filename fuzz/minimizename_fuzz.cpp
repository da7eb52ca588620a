// libFuzzer target for the file-name shortening.
//
// Input: one byte for the width limit, eight bytes of character widths (0 to 15
// pixels, by byte class), then the path. The shortening must return for every path
// and width, after a bounded number of measurements (each step drops a folder, the
// drive or the folder part), and its result must keep the file name, and either fit
// or be the file name alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/SysUtils.h"
#include "vcl/FileCtrl.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& result) {
    std::fprintf(stderr, "INVARIANT FAILED: %s\n  path   |%s|\n  result |%s|\n", what, path.c_str(),
                 result.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    // Widths up to 255 pixels and a few negative ones (a label narrower than its margin).
    const int maxLen = static_cast<int>(data[0]) - 16;
    int widthOf[8];
    for (int i = 0; i < 8; ++i) widthOf[i] = data[1 + i] % 16;
    const std::string path(reinterpret_cast<const char*>(data + 9), size - 9);

    int calls = 0;
    // More measurements than the path has characters means a step made no progress.
    const int maxCalls = 2 * 80 + 8;
    auto width = [&](const std::string& s) {
        if (++calls > maxCalls) fail("no progress: too many measurements", path, s);
        int w = 0;
        for (unsigned char c : s) w += widthOf[c % 8];
        return w;
    };

    const std::string result = vcl::MinimizeName(path, width, maxLen);

    // The file name: the text after the last separator or colon of the first 79
    // characters (the separator style is the first one the path uses).
    const std::string head = rtl::CharLeft(path, 79);
    const char* seps = head.find('\\') != std::string::npos ? "\\:" : (head.find('/') != std::string::npos ? "/:" : "\\:");
    const std::size_t last = head.find_last_of(seps);
    const std::string file = last == std::string::npos ? head : head.substr(last + 1);

    if (result.size() < file.size() || result.compare(result.size() - file.size(), file.size(), file) != 0)
        fail("the file name was not kept", path, result);
    calls = 0;
    if (width(result) > maxLen && result != file) fail("too wide although it could be shortened", path, result);
    if (result == head) return 0;
    if (result.size() > head.size() + 4 * 80) fail("result grew without bound", path, result);
    return 0;
}
