// The main window's recording state (RecordState in Cdmain.h), also kept by
// the tape sequencer as a run goes: 0 idle, 3 a tape side is being dubbed,
// 6 the drawer was opened or the drive changed, so the disc is loaded again
// when it is back.
#pragma once

#include <cstdint>

constexpr uint8_t kRecordIdle = 0;
constexpr uint8_t kRecordDubbing = 3;
constexpr uint8_t kRecordReload = 6;
