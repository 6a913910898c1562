/*
 * Turns a clip description (frame count, size, interval) into timed playback. A clip comes from
 * the built-in table or from an AVI header, and OpenClip and CloseClip swap it in and out, which
 * also decides what Open reports. Play records a range and starts the timer; each TimerTick then
 * moves the current frame until the rounds are used up and Stop runs. While the component is
 * loading, the setters only store values, and Loaded later fits the frame range to the clip and
 * starts a pending play. No picture data is decoded here; the peer is merely told that the clip or
 * frame changed.
 */
#include "ui/Animate.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/Timer.h"

namespace kvt {

// The names stand in the order of the TCommonAVI enumerators, so a new clip has to be added at the
// same position in both.
const TTypeInfo& CommonAVITypeInfo() {
    static const TTypeInfo t{"TCommonAVI",
                             tkEnumeration,
                             {"aviNone", "aviFindFolder", "aviFindFile", "aviFindComputer", "aviCopyFiles",
                              "aviCopyFile", "aviRecycleFile", "aviEmptyRecycle", "aviDeleteFile"},
                             nullptr};
    return t;
}

// Values are count, width, height and milliseconds per frame: a search clip runs 8 x 100 = 800 ms
// a round, a copy clip 20 x 50 = 1000 ms. aviNone yields a clip with 0 frames, which Open treats
// as closed.
TAnimationClip CommonAVIClip(TCommonAVI avi) {
    // Our own clips: small icons for searching, larger strips for copying and the recycle bin.
    switch (avi) {
        case aviFindFolder:
        case aviFindFile:
        case aviFindComputer:
            return {8, 16, 16, 100};
        case aviCopyFiles:
        case aviCopyFile:
            return {20, 272, 60, 50};
        case aviRecycleFile:
        case aviEmptyRecycle:
        case aviDeleteFile:
            return {16, 272, 60, 60};
        case aviNone:
            break;
    }
    return {};
}

namespace {
// Folds the bytes from the highest down, so 28 00 00 00 (hex) gives 40. The caller must make sure
// that at + 4 bytes exist.
std::uint32_t ReadLe32(const std::vector<char>& data, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

TAnimationClip ReadAVIClip(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInvalidOperation("Cannot open AVI file " + fileName);
    // The main header sits in the first list of the file; a few kilobytes are plenty.
    std::vector<char> data(4096);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Short files give fewer bytes; cutting the buffer to what was read makes the bounds checks
    // below cover real data only.
    data.resize(static_cast<std::size_t>(in.gcount()));
    auto tag = [&](std::size_t at, const char* four) {
        return at + 4 <= data.size() &&
               std::equal(four, four + 4, data.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (!tag(0, "RIFF") || !tag(8, "AVI ")) throw EInvalidOperation("Not an AVI file: " + fileName);
    // Searches byte by byte for the tag instead of walking the chunks. The loop condition also
    // guarantees that the size field at at + 4 can be read.
    for (std::size_t at = 12; at + 8 <= data.size(); ++at) {
        if (!tag(at, "avih")) continue;
        std::size_t h = at + 8;
        // The fields used below reach up to h + 40, so both the stated chunk size and the bytes at
        // hand must cover that much. Any failed check here ends in the throw after the loop.
        if (ReadLe32(data, at + 4) < 40 || h + 40 > data.size()) break;
        TAnimationClip clip;
        std::uint32_t usPerFrame = ReadLe32(data, h);
        std::uint32_t frames = ReadLe32(data, h + 16);
        std::uint32_t width = ReadLe32(data, h + 32);
        std::uint32_t height = ReadLe32(data, h + 36);
        // Zero frames must not get through: OpenClip clamps to 1..FrameCount, and Open would call
        // such a clip closed. The upper limits keep the casts to int lossless.
        if (frames == 0 || frames > 0xFFFF || width > 0xFFFF || height > 0xFFFF) break;
        clip.FrameCount = static_cast<int>(frames);
        clip.FrameWidth = static_cast<int>(width);
        clip.FrameHeight = static_cast<int>(height);
        // Microseconds become whole milliseconds within 1..60000: 66667 gives 66, and 0 gives 1 so
        // that the timer gets a positive interval.
        clip.FrameInterval = std::max(1, static_cast<int>(std::min<std::uint32_t>(usPerFrame / 1000, 60000)));
        return clip;
    }
    throw EInvalidOperation("Invalid AVI header in " + fileName);
}

const TClassInfo& TAnimate::StaticClassInfo() {
    static const TClassInfo info(
        "TAnimate", &TWinControl::StaticClassInfo(), DescribeClass<TAnimate>([](TClassBuilder<TAnimate>& c) {
            c.Creatable();
            c.Boolean("Active", &TAnimate::Active, &TAnimate::SetActive);
            c.Boolean("Center", &TAnimate::Center, &TAnimate::SetCenter);
            c.Enum("CommonAVI", CommonAVITypeInfo(), &TAnimate::CommonAVI, &TAnimate::SetCommonAVI);
            c.String("FileName", &TAnimate::FileName, &TAnimate::SetFileName);
            // The frame count and size have no setter, since they follow from the open clip.
            c.Integer("FrameCount", &TAnimate::FrameCount, nullptr);
            c.Integer("FrameHeight", &TAnimate::FrameHeight, nullptr);
            c.Integer("FrameWidth", &TAnimate::FrameWidth, nullptr);
            c.Integer("Repetitions", &TAnimate::Repetitions, &TAnimate::SetRepetitions);
            c.Integer("StartFrame", &TAnimate::StartFrame, &TAnimate::SetStartFrame);
            c.Integer("StopFrame", &TAnimate::StopFrame, &TAnimate::SetStopFrame);
            c.Boolean("Transparent", &TAnimate::Transparent, &TAnimate::SetTransparent);
            c.Event("OnClose", "TNotifyEvent", &TAnimate::OnClose);
            c.Event("OnOpen", "TNotifyEvent", &TAnimate::OnOpen);
            c.Event("OnStart", "TNotifyEvent", &TAnimate::OnStart);
            c.Event("OnStop", "TNotifyEvent", &TAnimate::OnStop);
        }));
    return info;
}

// The timer gets no owner, so this control has to free it itself. It stays off until Play.
TAnimate::TAnimate(TComponent* owner) : TWinControl(owner), FTimer(std::make_unique<TTimer>(nullptr)) {
    SetBounds(0, 0, 100, 80);
    SetControlStyle(ControlStyle() & ~csSetCaption);
    FTimer->SetEnabled(false);
    FTimer->OnTimer = MakeEvent(this, &TAnimate::TimerTick);
}

TAnimate::~TAnimate() {
    // Ends the unique_ptr's ownership first, so the timer is destroyed once, through Free.
    FTimer.release()->Free();
}

// Needs a clip with at least one frame. During loading it only stores the clip, because StartFrame
// and StopFrame may still be on their way; Loaded calls it again.
void TAnimate::OpenClip(const TAnimationClip& clip) {
    FClip = clip;
    if (IsLoading()) return;
    FStartFrame = std::clamp(FStartFrame, 1, FClip.FrameCount);
    // A stop frame of 0 means the last frame: start 5, stop 0 on 8 frames gives 5..8. Start 10,
    // stop 12 on the same clip gives 8..8.
    if (FStopFrame < FStartFrame || FStopFrame > FClip.FrameCount) FStopFrame = FClip.FrameCount;
    FCurrentFrame = FStartFrame;
    PeerPropertyChanged("Clip");
    OnOpen(this);
}

// Stops before clearing the clip, so OnStop handlers still see it open, while OnClose handlers
// find it gone. Closing when nothing is open raises no OnClose.
void TAnimate::CloseClip() {
    bool wasOpen = Open();
    if (FActive) Stop();
    FClip = {};
    FCurrentFrame = 0;
    if (wasOpen && !IsLoading()) {
        PeerPropertyChanged("Clip");
        OnClose(this);
    }
}

void TAnimate::SetCommonAVI(TCommonAVI value) {
    // An open file clip has FCommonAVI at aviNone, so setting aviNone again leaves that file clip
    // open.
    if (value == FCommonAVI && (value == aviNone || Open())) return;
    CloseClip();
    FFileName.clear();
    FCommonAVI = value;
    if (value != aviNone) OpenClip(CommonAVIClip(value));
}

void TAnimate::SetFileName(const std::string& value) {
    if (value == FFileName && (value.empty() || Open())) return;
    // Read first: a file that cannot be opened leaves the current clip as it was.
    TAnimationClip clip;
    if (!value.empty()) clip = ReadAVIClip(value);
    CloseClip();
    FCommonAVI = aviNone;
    FFileName = value;
    if (!value.empty()) OpenClip(clip);
}

// Without a clip, or while loading, only the lower bound is applied; OpenClip does the rest once
// the frame count counts.
void TAnimate::SetStartFrame(int value) {
    FStartFrame = Open() && !IsLoading() ? std::clamp(value, 1, FClip.FrameCount) : std::max(value, 1);
}

void TAnimate::SetStopFrame(int value) {
    FStopFrame = Open() && !IsLoading() ? std::clamp(value, 1, FClip.FrameCount) : std::max(value, 0);
}

void TAnimate::CheckFrame(int frame) const {
    if (frame < 1 || frame > FClip.FrameCount)
        throw EInvalidOperation("Frame " + std::to_string(frame) + " out of range 1.." +
                                std::to_string(FClip.FrameCount));
}

void TAnimate::SetActive(bool value) {
    // Playing has to wait for the clip and range, so the wish is kept for Loaded and Active still
    // reads false.
    if (IsLoading()) {
        FActivePending = value;
        return;
    }
    if (value == FActive) return;
    if (value)
        Play(FStartFrame, FStopFrame, FRepetitions);
    else
        Stop();
}

// All checks come before the first change, so a rejected call leaves a running play untouched.
// Calling it while active restarts with the new range but raises no second OnStart.
void TAnimate::Play(int fromFrame, int toFrame, int count) {
    if (!Open()) throw EInvalidOperation("No animation to play in " + Name());
    CheckFrame(fromFrame);
    CheckFrame(toFrame);
    if (toFrame < fromFrame) throw EInvalidOperation("Animation range runs backwards");
    FPlayFrom = fromFrame;
    FPlayTo = toFrame;
    FPlayCount = std::max(count, 0);
    FPlayed = 0;
    FCurrentFrame = fromFrame;
    bool wasActive = FActive;
    FActive = true;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FClip.FrameInterval);
    FTimer->SetEnabled(true);
    PeerPropertyChanged("Frame");
    if (!wasActive) OnStart(this);
}

void TAnimate::Stop() {
    FTimer->SetEnabled(false);
    if (!FActive) return;
    // Cleared before the event, so a handler sees Active as false and may call Play again.
    FActive = false;
    OnStop(this);
}

void TAnimate::Seek(int frame) {
    if (!Open()) throw EInvalidOperation("No animation to play in " + Name());
    // Checked before Stop, so a bad frame number does not interrupt the playback.
    CheckFrame(frame);
    Stop();
    FCurrentFrame = frame;
    PeerPropertyChanged("Frame");
}

void TAnimate::Reset() {
    if (!Open()) return;
    Seek(FStartFrame);
}

// Play(2, 4, 2) shows 2, 3, 4, 2, 3, 4; the sixth tick brings FPlayed to 2 and stops with frame 4
// still showing. A count of 0 never meets the stop condition.
void TAnimate::TimerTick(TObject*) {
    if (!FActive) return;
    if (FCurrentFrame < FPlayTo) {
        ++FCurrentFrame;
    } else {
        // The last frame of the range has had its time: one round is done.
        ++FPlayed;
        if (FPlayCount > 0 && FPlayed >= FPlayCount) {
            Stop();
            // Leaves at once, so a play started by an OnStop handler keeps its own first frame.
            return;
        }
        FCurrentFrame = FPlayFrom;
    }
    PeerPropertyChanged("Frame");
}

void TAnimate::Loaded() {
    TWinControl::Loaded();
    if (Open()) {
        // OpenClip takes a reference and assigns to FClip, so it is handed a copy. This second
        // call relies on IsLoading being false by now.
        TAnimationClip clip = FClip;
        OpenClip(clip);
    }
    // Comes after OpenClip because Play checks the range that OpenClip has just fitted to the
    // clip.
    if (FActivePending) {
        FActivePending = false;
        SetActive(true);
    }
}

}  // namespace kvt
