/*
 * Runs the clip decoders and the clip library on bytes built in memory and on files written to a
 * temporary folder. Good input is checked by the clip's properties and first sample, bad input by
 * a null result together with the logged reason. Each LogCapture is created before the call whose
 * message it has to see. The library test then mixes good and bad files in one folder to show that
 * a failure does not stop the rest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace vk;

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps a byte of value 10 from being expanded on platforms that translate line
    // ends. The stream closes on return, so the file is complete before a test loads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct WavCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int channels;
    int rate;
    int frames;
    int16_t first;
};

TEST(AudioClipTest, WavDecodesEveryStoredSampleFormat) {
    const float half = 0.5f;
    // The float's four bytes go in as they lie in memory, which matches the WAV byte order on a
    // little-endian machine.
    std::vector<uint8_t> halfBytes(4);
    std::memcpy(halfBytes.data(), &half, 4);
    std::vector<uint8_t> withList = test::WavBytes(1, 8000, {7, 8});
    // An odd-sized chunk (with its pad byte) ahead of the format chunk is stepped over.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just behind "RIFF", the size and "WAVE", where the first chunk starts.
    withList.insert(withList.begin() + 12, list, list + sizeof list);

    // Every format ends up as 16-bit samples. 8-bit data is unsigned around 128, so 0xC0 gives
    // (192 - 128) * 256 = 16384. The 24-bit value 0x123456 keeps its upper 16 bits, 0x1234, and
    // the float 0.5 becomes 16384.
    const std::vector<WavCase> cases = {
        {"16-bit mono", test::WavBytes(1, 22050, {1000, -1000, 3}), 1, 22050, 3, 1000},
        {"16-bit stereo", test::WavBytes(2, 44100, {1, 2, 3, 4}), 2, 44100, 2, 1},
        {"8-bit", test::WavFile(1, 1, 8000, 8, {0xC0, 0x80}), 1, 8000, 2, 16384},
        {"24-bit", test::WavFile(1, 1, 48000, 24, {0x56, 0x34, 0x12}), 1, 48000, 1, 0x1234},
        {"32-bit float", test::WavFile(3, 1, 48000, 32, halfBytes), 1, 48000, 1, 16384},
        {"extensible 16-bit", test::WavFile(1, 2, 44100, 16, {0x10, 0x00, 0x20, 0x00}, true), 2, 44100, 1, 16},
        {"extensible float", test::WavFile(3, 1, 44100, 32, halfBytes, true), 1, 44100, 1, 16384},
        {"chunk before format", withList, 1, 8000, 2, 7},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWav("w", c.bytes);
        // A fatal check, because the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        // Samples() counts per channel: the four stereo values make 2 frames.
        EXPECT_EQ(clip->Samples(), c.frames);
        EXPECT_EQ(clip->Data()[0], c.first);
        EXPECT_FLOAT_EQ(clip->Length(), float(c.frames) / float(c.rate));
    }
}

TEST(AudioClipTest, MalformedWavIsRejectedWithAnError) {
    std::vector<uint8_t> noData = test::WavBytes(1, 8000, {1});
    // One 16-bit sample makes a 46-byte file; 36 bytes remain, which is the 12-byte RIFF header
    // and the 24-byte format chunk.
    noData.resize(noData.size() - 10);   // cuts into the data chunk's header
    std::vector<uint8_t> noFormat = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E',
                                     'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 0};
    // With no channels the block size in the header is 0 as well, so no frame count can be had by
    // dividing by it.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no format chunk", noFormat},
        {"no data chunk", noData},
        {"12-bit samples", test::WavFile(1, 1, 8000, 12, {0, 0})},
        {"compressed", test::WavFile(2, 1, 8000, 4, {0, 0})},
        {"no channels", test::WavFile(1, 0, 8000, 16, {0, 0})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A new capture for each case, so that the message of an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav("broken", bytes), nullptr);
        EXPECT_TRUE(log.Contains("\"broken\": not a readable WAV file"));
    }
}

TEST(AudioClipTest, OggThatIsNotVorbisIsRejectedWithAnError) {
    LogCapture log;
    // The bytes begin with the OGG page mark, so looking at the first four alone would not turn
    // them down.
    const std::vector<uint8_t> bytes = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(AudioClip::FromOgg("music", bytes), nullptr);
    EXPECT_TRUE(log.Contains("\"music\": not a readable OGG file"));
}

TEST(AudioClipTest, LoadPicksTheDecoderByExtensionAndNamesTheClipAfterTheFile) {
    test::TempDir dir;
    // The upper-case extension must still select the WAV decoder, and the clip's name keeps the
    // case of the file name.
    WriteFile(dir.File("Step.WAV"), test::WavBytes(1, 8000, {5, 6, 7}));
    auto clip = AudioClip::Load(dir.File("Step.WAV"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Step");
    EXPECT_EQ(clip->Samples(), 3);

    LogCapture log;
    // This file was never written, so the message shows that the extension is judged before the
    // file is opened.
    EXPECT_EQ(AudioClip::Load(dir.File("song.mp3")), nullptr);
    EXPECT_TRUE(log.Contains("unknown file kind"));
    EXPECT_EQ(AudioClip::Load(dir.File("missing.wav")), nullptr);
    EXPECT_TRUE(log.Contains("cannot open the file"));
}

TEST(AudioClipLibraryTest, FolderLoadKeepsGoodFilesAndLogsBadOnes) {
    test::TempDir dir;
    WriteFile(dir.File("a_step.wav"), test::WavBytes(1, 8000, {1, 2}));
    WriteFile(dir.File("b_beep.json"), std::string(R"({"layers": [{"wave": "sine", "freq": 880, "length": 0.1}]})"));
    WriteFile(dir.File("c_bad.json"), std::string(R"({"layers": [{"wave": "kazoo"}]})"));
    WriteFile(dir.File("d_notes.txt"), std::string("not a sound"));
    WriteFile(dir.File("e_noise.ogg"), std::vector<uint8_t>{1, 2, 3});
    WriteFile(dir.File("f_half.json"), std::string("{\"layers\": ["));

    LogCapture log;
    AudioClipLibrary library;
    EXPECT_EQ(library.LoadFolder(dir.Path().string()), 2);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"a_step", "b_beep"}));
    EXPECT_TRUE(log.Contains("\"c_bad\""));
    EXPECT_TRUE(log.Contains("\"e_noise\""));
    EXPECT_TRUE(log.Contains("f_half.json\": not valid JSON"));
    // The three are c_bad, e_noise and f_half; the text file is passed over without an error. The
    // count is taken before the lookups below log messages of their own.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);

    ASSERT_TRUE(library.Find("b_beep"));
    // The recipe names no rate, so it renders at the default of 44100.
    EXPECT_EQ(library.Find("b_beep")->Frequency(), 44100);
    EXPECT_EQ(library.Find("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("No audio clip named \"nothing\""));

    library.Add(test::ToneClip(0.5f));
    // The tone above has 4000 samples and this clip has one, so the count tells which of the two
    // was kept.
    library.Add(std::make_shared<AudioClip>("tone", 1, 8000, std::vector<int16_t>{9}));
    EXPECT_EQ(library.Find("tone")->Samples(), 1);   // the later clip of a name replaces the earlier

    EXPECT_EQ(library.LoadFolder(dir.File("no-such-folder")), 0);
    EXPECT_TRUE(log.Contains("Cannot read the sound folder"));
}

}  // namespace
