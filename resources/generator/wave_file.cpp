// Click synthesis and WAVE files. The sounds are sums of decaying tones and
// filtered noise from a fixed-seed generator, so every run writes the same
// bytes. Both start and end on silence so that a restart never pops.
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const WaveExpectation kFmcClickFormat{18, 2, 22050, 44100, 2, 8, true, 628};
const WaveExpectation kPanelClickFormat{16, 1, 11025, 22050, 2, 16, false, 1534};

// xorshift32 with a fixed seed: deterministic noise in [-1, 1].
struct Noise {
    uint32_t state = 0x2545F491u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1.0;
    }
};

// Scales a signal so that its largest magnitude is `peak`, and fades its
// last `fade` samples linearly to silence.
void normalise(std::vector<double> &s, double peak, size_t fade) {
    double top = 0;
    for (double v : s) top = std::max(top, std::fabs(v));
    for (double &v : s) v *= top > 0 ? peak / top : 0.0;
    fade = std::min(fade, s.size());
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= double(i) / double(fade);
}

// A key of the FMC: a hard plastic tick, mostly high-passed noise with a
// short ring near 2.8 kHz, gone within about 10 ms.
std::vector<double> fmc_click_signal(size_t frames, double rate) {
    std::vector<double> s(frames);
    Noise noise;
    double previous_in = 0, high = 0;
    const double pi = std::numbers::pi;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        double n = noise.next();
        high = 0.6 * (high + n - previous_in);  // one-pole high-pass
        previous_in = n;
        double v = 0.55 * high * std::exp(-t / 0.0022) +
                   0.45 * std::sin(2 * pi * 2800 * t) * std::exp(-t / 0.0038) +
                   0.25 * std::sin(2 * pi * 5200 * t) * std::exp(-t / 0.0014);
        s[i] = i == 0 ? 0.0 : v;  // start exactly on silence
    }
    normalise(s, 100.0, 40);
    return s;
}

// A detent of a panel knob or a push button: a sharp contact, a body ring
// around 1.65 kHz and 3.1 kHz with a low thump, and a weaker second contact
// 12 ms later as the spring settles; about 70 ms in all.
std::vector<double> panel_click_signal(size_t samples, double rate) {
    std::vector<double> s(samples);
    Noise noise;
    const double pi = std::numbers::pi;
    auto contact = [&](double t) {
        if (t < 0) return 0.0;
        return 0.9 * noise.next() * std::exp(-t / 0.0012) +
               0.8 * std::sin(2 * pi * 1650 * t) * std::exp(-t / 0.0095) +
               0.45 * std::sin(2 * pi * 3100 * t + 0.5) * std::exp(-t / 0.0055) +
               0.5 * std::sin(2 * pi * 420 * t) * std::exp(-t / 0.018);
    };
    for (size_t i = 1; i < samples; ++i) {
        double t = double(i) / rate;
        s[i] = contact(t) + 0.35 * contact(t - 0.012);
    }
    normalise(s, 20000.0, 120);
    return s;
}

void put16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put_tag(std::vector<uint8_t> &out, const char *tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}
uint32_t get16(const std::vector<uint8_t> &in, size_t at) { return in[at] | in[at + 1] << 8; }
uint32_t get32(const std::vector<uint8_t> &in, size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

// Assembles the RIFF file; the data bytes are given ready-encoded.
std::vector<uint8_t> riff_wave(const WaveExpectation &f, const std::vector<uint8_t> &data,
                               uint32_t frames) {
    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    put32(out, 0);  // patched below
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, f.fmt_length);
    put16(out, 1);  // PCM
    put16(out, f.channels);
    put32(out, f.samples_per_second);
    put32(out, f.bytes_per_second);
    put16(out, f.block_align);
    put16(out, f.bits_per_sample);
    if (f.fmt_length == 18) put16(out, 0);  // no extra format bytes
    if (f.has_fact) {
        put_tag(out, "fact");
        put32(out, 4);
        put32(out, frames);
    }
    put_tag(out, "data");
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
    uint32_t riff_length = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riff_length >> (8 * i));
    return out;
}

}  // namespace

std::vector<uint8_t> fmc_click_wave() {
    const WaveExpectation &f = kFmcClickFormat;
    uint32_t frames = f.data_length / f.block_align;
    std::vector<double> s = fmc_click_signal(frames, f.samples_per_second);
    std::vector<uint8_t> data;
    for (double v : s) {
        uint8_t u = uint8_t(std::clamp(128 + std::lround(v), 0L, 255L));
        data.push_back(u);  // left
        data.push_back(u);  // right
    }
    return riff_wave(f, data, frames);
}

std::vector<uint8_t> panel_click_wave() {
    const WaveExpectation &f = kPanelClickFormat;
    uint32_t samples = f.data_length / f.block_align;
    std::vector<double> s = panel_click_signal(samples, f.samples_per_second);
    std::vector<uint8_t> data;
    for (double v : s) put16(data, uint16_t(int16_t(std::clamp(std::lround(v), -32767L, 32767L))));
    return riff_wave(f, data, samples);
}

std::string check_wave(const std::vector<uint8_t> &in, const WaveExpectation &want) {
    if (in.size() < 12 || std::string(in.begin(), in.begin() + 4) != "RIFF" ||
        std::string(in.begin() + 8, in.begin() + 12) != "WAVE")
        return "not a RIFF/WAVE file";
    size_t end = 8 + size_t(get32(in, 4));
    if (end != in.size()) return "RIFF length does not match the file size";
    std::vector<std::string> order;
    size_t fmt_at = 0, data_length = 0;
    bool fmt_found = false, data_found = false;
    for (size_t at = 12; at < end;) {
        if (at + 8 > end) return "chunk header runs past the end";
        std::string tag(in.begin() + long(at), in.begin() + long(at) + 4);
        size_t n = get32(in, at + 4);
        at += 8;
        if (at + n > end) return "chunk '" + tag + "' runs past the end";
        order.push_back(tag);
        if (tag == "fmt " && !fmt_found) {
            if (n != want.fmt_length) return "format chunk is " + std::to_string(n) + " bytes";
            fmt_at = at;
            fmt_found = true;
        } else if (tag == "data" && !data_found) {
            data_length = n;
            data_found = true;
        } else if (tag == "fact" && n != 4) {
            return "fact chunk is not 4 bytes";
        }
        at += n + (n & 1);
    }
    if (!fmt_found || !data_found) return "missing format or data chunk";
    std::vector<std::string> want_order{"fmt "};
    if (want.has_fact) want_order.push_back("fact");
    want_order.push_back("data");
    if (order != want_order) return "unexpected chunks or chunk order";
    if (get16(in, fmt_at) != 1 || get16(in, fmt_at + 2) != want.channels ||
        get32(in, fmt_at + 4) != want.samples_per_second ||
        get32(in, fmt_at + 8) != want.bytes_per_second ||
        get16(in, fmt_at + 12) != want.block_align || get16(in, fmt_at + 14) != want.bits_per_sample)
        return "format fields differ";
    if (want.fmt_length == 18 && get16(in, fmt_at + 16) != 0) return "format extra size is not 0";
    if (data_length != want.data_length)
        return "data chunk is " + std::to_string(data_length) + " bytes, want " +
               std::to_string(want.data_length);
    return "";
}
