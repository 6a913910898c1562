#pragma once
// An animation control: plays a clip frame by frame, either one of the built-in clips
// (CommonAVI) or the one in an AVI file (FileName). Frames are numbered from 1. The frames step on
// a TTimer, so the headless timer clock decides when they move.

#include <memory>
#include <string>

#include "ui/Controls.h"

namespace kvt {

class TTimer;

enum TCommonAVI {
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};
const TTypeInfo& CommonAVITypeInfo();

// What a clip is made of: frame count, frame size and the time each frame shows.
struct TAnimationClip {
    int FrameCount = 0;
    int FrameWidth = 0;
    int FrameHeight = 0;
    int FrameInterval = 0;  // milliseconds
};
// The built-in clips (aviNone has no frames).
TAnimationClip CommonAVIClip(TCommonAVI avi);
// Reads the main header of an AVI file; throws EInvalidOperation when it is missing or no AVI.
TAnimationClip ReadAVIClip(const std::string& fileName);

class TAnimate : public TWinControl {
    KVT_CLASS(TAnimate)
  public:
    explicit TAnimate(TComponent* owner);
    ~TAnimate() override;

    // Choosing a built-in clip closes a file clip and the other way round.
    TCommonAVI CommonAVI() const { return FCommonAVI; }
    void SetCommonAVI(TCommonAVI value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value);
    // Whether a clip is open.
    bool Open() const { return FClip.FrameCount > 0; }
    int FrameCount() const { return FClip.FrameCount; }
    int FrameWidth() const { return FClip.FrameWidth; }
    int FrameHeight() const { return FClip.FrameHeight; }
    int FrameInterval() const { return FClip.FrameInterval; }

    int StartFrame() const { return FStartFrame; }
    void SetStartFrame(int value);
    int StopFrame() const { return FStopFrame; }
    void SetStopFrame(int value);
    // How often Active plays the range; 0 repeats until stopped.
    int Repetitions() const { return FRepetitions; }
    void SetRepetitions(int value) { FRepetitions = value < 0 ? 0 : value; }
    bool Center() const { return FCenter; }
    void SetCenter(bool value) { FCenter = value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }

    // Playing; setting it plays StartFrame..StopFrame Repetitions times, or stops.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // The frame shown now.
    int CurrentFrame() const { return FCurrentFrame; }

    // Plays fromFrame..toFrame count times (0: until stopped). Throws EInvalidOperation without a
    // clip or for frames outside 1..FrameCount or a range that runs backwards.
    void Play(int fromFrame, int toFrame, int count);
    void Stop();
    // Stops and shows the frame.
    void Seek(int frame);
    // Stops and goes back to StartFrame.
    void Reset();

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

    void Loaded() override;

  private:
    void OpenClip(const TAnimationClip& clip);
    void CloseClip();
    void CheckFrame(int frame) const;
    void TimerTick(TObject* sender);

    TCommonAVI FCommonAVI = aviNone;
    std::string FFileName;
    TAnimationClip FClip;
    int FStartFrame = 1;
    int FStopFrame = 0;
    int FRepetitions = 0;
    bool FCenter = true;
    bool FTransparent = true;
    bool FActive = false;
    bool FActivePending = false;  // Active read from a resource, started by Loaded
    int FCurrentFrame = 0;
    int FPlayFrom = 0;
    int FPlayTo = 0;
    int FPlayCount = 0;
    int FPlayed = 0;
    std::unique_ptr<TTimer> FTimer;
};

}  // namespace kvt
