/*
 * Checks how TAnimate plays its clips: from a form resource, through Play, Seek and Reset, and
 * from an AVI file written by the test. Time moves only when a test calls TTimer::AdvanceClock, so
 * frame changes can be checked to the millisecond without waiting. The events OnStart, OnStop,
 * OnOpen and OnClose are counted or logged to prove their number and order.
 */
#include "ui/Animate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Timer.h"

namespace kvt {
namespace {

// The small "please wait" window: a find-file animation that plays while it is shown.
const char* kRunning = R"(object frmRunning: TForm
  object aniFind: TAnimate
    Width = 16
    Height = 16
    StartFrame = 2
    Active = True
    CommonAVI = aviFindFile
    OnStart = AnimStart
    OnStop = AnimStop
  end
end)";

// The resource reader connects this form by name: the animation lands in aniFind, and its events
// call the two methods, which write to Log.
class TfrmRunning : public TForm {
    KVT_CLASS(TfrmRunning)
  public:
    explicit TfrmRunning(TComponent* owner) : TForm(owner) {}
    void AnimStart(TObject*) { Log.push_back("start"); }
    void AnimStop(TObject*) { Log.push_back("stop"); }
    TAnimate* aniFind = nullptr;
    std::vector<std::string> Log;
};

const TClassInfo& TfrmRunning::StaticClassInfo() {
    static const TClassInfo info("TfrmRunning", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmRunning>([](TClassBuilder<TfrmRunning>& c) {
                                     // These names must match the resource text exactly, since
                                     // OnStart and OnStop there refer to the methods as strings,
                                     // as does the object name aniFind.
                                     c.Method("AnimStart", &TfrmRunning::AnimStart);
                                     c.Method("AnimStop", &TfrmRunning::AnimStop);
                                     c.Field("aniFind", &TfrmRunning::aniFind);
                                     c.Resource(kRunning);
                                 }));
    return info;
}

class AnimateTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetApplication(); }
};

TEST_F(AnimateTest, ResourceStartsPlayingAfterLoadingAndFramesStepOnTheClock) {
    auto* form = CreateForm<TfrmRunning>(Application());
    TAnimate* a = form->aniFind;
    ASSERT_NE(a, nullptr);
    // Active came before the clip in the resource; it starts once everything is read.
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(a->CommonAVI(), aviFindFile);
    EXPECT_EQ(a->FrameCount(), CommonAVIClip(aviFindFile).FrameCount);
    // Without a StopFrame in the resource, the range runs to the clip's last frame.
    EXPECT_EQ(a->StopFrame(), a->FrameCount());
    EXPECT_EQ(a->CurrentFrame(), 2);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"start"}));
    int interval = a->FrameInterval();
    // One millisecond short of the interval must change nothing; the next millisecond brings the
    // step from frame 2 to 3.
    TTimer::AdvanceClock(interval - 1);
    EXPECT_EQ(a->CurrentFrame(), 2);
    TTimer::AdvanceClock(1);
    EXPECT_EQ(a->CurrentFrame(), 3);
    // Repetitions 0: it wraps to StartFrame and goes on.
    int n = a->FrameCount();
    // From frame 3, n - 3 steps reach the last frame n, and one more wraps to StartFrame, which is
    // 2 and not 1.
    TTimer::AdvanceClock(interval * (n - 3));
    EXPECT_EQ(a->CurrentFrame(), n);
    TTimer::AdvanceClock(interval);
    EXPECT_EQ(a->CurrentFrame(), 2);
    a->SetActive(false);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"start", "stop"}));
    TTimer::AdvanceClock(interval * 5);
    EXPECT_EQ(a->CurrentFrame(), 2);
}

TEST_F(AnimateTest, PlayRunsTheRangeCountTimesThenStops) {
    TAnimate a(nullptr);
    a.SetCommonAVI(aviCopyFiles);
    int stops = 0;
    a.OnStop = [&](TObject*) { ++stops; };
    a.Play(3, 5, 2);
    std::vector<int> frames{a.CurrentFrame()};
    for (int i = 0; i < 6; ++i) {
        TTimer::AdvanceClock(a.FrameInterval());
        frames.push_back(a.CurrentFrame());
    }
    // Six ticks after frame 3 give 4, 5, 3, 4, 5 and then the stop. The last tick ends the second
    // run and leaves frame 5 showing, without going back to 3.
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 5, 3, 4, 5, 5}));
    EXPECT_FALSE(a.Active());
    EXPECT_EQ(stops, 1);

    struct Bad {
        int from, to;
    };
    // Frames count from 1, so 0 is too low. The call below accepts 1 to 20, which makes 21 one
    // past the end, and 5 to 4 runs backwards.
    for (Bad b : {Bad{0, 3}, Bad{1, 21}, Bad{5, 4}}) EXPECT_THROW(a.Play(b.from, b.to, 1), EInvalidOperation);
    EXPECT_THROW(a.Seek(99), EInvalidOperation);
    // Zero repetitions would play on without end, so it must be Seek that stops the animation.
    a.Play(1, 20, 0);
    a.Seek(7);
    EXPECT_FALSE(a.Active());
    EXPECT_EQ(a.CurrentFrame(), 7);
    a.SetStartFrame(4);
    a.Reset();
    EXPECT_EQ(a.CurrentFrame(), 4);
}

TEST_F(AnimateTest, NoClipNoPlay) {
    TAnimate a(nullptr);
    // With no clip, Open reports failure through its result, while SetActive throws and leaves the
    // animation inactive.
    EXPECT_FALSE(a.Open());
    EXPECT_THROW(a.SetActive(true), EInvalidOperation);
    EXPECT_FALSE(a.Active());
}

std::string WriteAvi(const std::string& name, std::uint32_t usPerFrame, std::uint32_t frames, std::uint32_t w,
                     std::uint32_t h) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    // Just enough of an AVI file for its main header to be found. The size fields after RIFF and
    // LIST hold underscores, so the test relies on the reader not checking them.
    std::string data = "RIFF____AVI LIST____hdrlavih";
    auto le = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The header is 14 values of 4 bytes, so 56 bytes, each written lowest byte first.
    le(56);
    std::vector<std::uint32_t> header(14, 0);
    header[0] = usPerFrame;
    header[4] = frames;
    header[8] = w;
    header[9] = h;
    for (std::uint32_t v : header) le(v);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens it.
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

TEST_F(AnimateTest, FileClipReplacesTheCommonOne) {
    std::string path = WriteAvi("kvt_anim_test.avi", 250000, 6, 32, 24);
    TAnimate a(nullptr);
    std::vector<std::string> log;
    a.OnOpen = [&](TObject*) { log.push_back("open"); };
    a.OnClose = [&](TObject*) { log.push_back("close"); };
    a.SetCommonAVI(aviFindFolder);
    a.SetFileName(path);
    EXPECT_EQ(a.CommonAVI(), aviNone);
    EXPECT_EQ(a.FrameCount(), 6);
    EXPECT_EQ(a.FrameWidth(), 32);
    EXPECT_EQ(a.FrameHeight(), 24);
    // 250000 microseconds per frame in the header become 250 milliseconds.
    EXPECT_EQ(a.FrameInterval(), 250);
    // The common clip opens first; setting the file name then closes it and opens the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "close", "open"}));

    // A missing or broken file keeps the clip that was open.
    EXPECT_THROW(a.SetFileName(path + ".missing"), EInvalidOperation);
    std::string junk = (std::filesystem::temp_directory_path() / "kvt_anim_junk.avi").string();
    // A RIFF file of another kind, sound here, must be refused by its form type.
    std::ofstream(junk, std::ios::binary) << "RIFF____WAVEfmt ";
    EXPECT_THROW(a.SetFileName(junk), EInvalidOperation);
    EXPECT_EQ(a.FileName(), path);
    EXPECT_EQ(a.FrameCount(), 6);
    std::remove(path.c_str());
    std::remove(junk.c_str());
}

}  // namespace
}  // namespace kvt
