// Writes the click sound of the demo's wave player page: 0.3 s, mono, 22 050 Hz,
// 8-bit PCM, a short decaying click. Usage: qw_makewave <output.wav>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr std::uint32_t kSamples = kRate * 3 / 10;

void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

// The click: a 2.4 kHz ring with a little noise, falling off within a few
// milliseconds, and a faint second bounce after 40 ms; silence after it.
std::vector<std::uint8_t> Click() {
    std::vector<std::uint8_t> out(kSamples, 128);
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        seed = seed * 1103515245u + 12345u;
        const double noise = (static_cast<double>((seed >> 16) & 0x7FFF) / 16383.5) - 1.0;
        double v = std::exp(-t / 0.004) * (0.8 * std::sin(2 * M_PI * 2400.0 * t) + 0.2 * noise);
        if (t >= 0.040) {
            const double u = t - 0.040;
            v += 0.3 * std::exp(-u / 0.003) * std::sin(2 * M_PI * 1800.0 * u);
        }
        const long s = std::lround(128.0 + 127.0 * v);
        out[i] = static_cast<std::uint8_t>(s < 0 ? 0 : s > 255 ? 255 : s);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> data = Click();
    std::string wav = "RIFF";
    put32(wav, static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);      // PCM
    put16(wav, 1);      // mono
    put32(wav, kRate);  // samples per second
    put32(wav, kRate);  // bytes per second
    put16(wav, 1);      // block align
    put16(wav, 8);      // bits per sample
    wav += "data";
    put32(wav, static_cast<std::uint32_t>(data.size()));
    wav.append(reinterpret_cast<const char*>(data.data()), data.size());

    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::perror(tmp.c_str());
        return 1;
    }
    const bool ok = std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
