// The two click sounds, synthesised, as complete RIFF/WAVE files, and the
// check that reads a WAVE file back the way the gauges' sound player walks
// its chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// NavComputer's key click: 8-bit unsigned stereo at 22050 Hz, an 18-byte
// "fmt " chunk, a "fact" chunk, and 314 frames (628 bytes) of data.
std::vector<uint8_t> fmc_click_wave();
// GuidancePanel's control click: 16-bit mono at 11025 Hz, a 16-byte "fmt "
// chunk and 767 samples (1534 bytes) of data, nothing else.
std::vector<uint8_t> panel_click_wave();

// A WAVE file's layout: what the synthesiser writes, and what the check
// requires of a file read back.
struct WaveExpectation {
    uint32_t fmt_length;
    uint16_t channels;
    uint32_t samples_per_second;
    uint32_t bytes_per_second;
    uint16_t block_align;
    uint16_t bits_per_sample;
    bool has_fact;            // a 4-byte "fact" chunk between "fmt " and "data"
    uint32_t data_length;
};

// Empty when the bytes match the expectation, otherwise what is wrong.
std::string check_wave(const std::vector<uint8_t> &bytes, const WaveExpectation &want);
