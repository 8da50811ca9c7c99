// Dynamic data exchange over window messages: the WM_DDE_* messages, the
// atoms that name services, topics and items, and the packing of two values
// into one lParam. A conversation starts with WM_DDE_INITIATE sent to every
// top-level window; a server answers with WM_DDE_ACK from a window of its
// own, and the two windows then trade WM_DDE_EXECUTE, WM_DDE_REQUEST,
// WM_DDE_DATA and WM_DDE_ACK until one sends WM_DDE_TERMINATE. Atoms and
// packed lParams belong to the process, so conversations stay within it (the
// machine's shell, their one server, runs in every process that asks).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <string>

constexpr UINT WM_DDE_INITIATE = 0x03E0;
constexpr UINT WM_DDE_TERMINATE = 0x03E1;
constexpr UINT WM_DDE_ADVISE = 0x03E2;
constexpr UINT WM_DDE_UNADVISE = 0x03E3;
constexpr UINT WM_DDE_ACK = 0x03E4;
constexpr UINT WM_DDE_DATA = 0x03E5;
constexpr UINT WM_DDE_REQUEST = 0x03E6;
constexpr UINT WM_DDE_POKE = 0x03E7;
constexpr UINT WM_DDE_EXECUTE = 0x03E8;

constexpr UINT CF_TEXT = 1;

// The status word of WM_DDE_ACK.
constexpr WORD DDE_FACK = 0x8000;
constexpr WORD DDE_FBUSY = 0x4000;
// The flags word that starts WM_DDE_DATA's memory, followed by the format
// (a WORD) and the value.
constexpr WORD DDE_FRESPONSE = 0x1000;
constexpr WORD DDE_FRELEASE = 0x2000;
constexpr uint32_t kDdeDataHeaderSize = 4;

// The process's atom table: names without regard to case, counted.
ATOM GlobalAddAtomA(const char* name);
ATOM GlobalFindAtomA(const char* name);
UINT GlobalGetAtomNameA(ATOM atom, char* buffer, int32_t size);
ATOM GlobalDeleteAtom(ATOM atom);

LPARAM PackDDElParam(UINT msg, uint32_t low, uint32_t high);
BOOL UnpackDDElParam(UINT msg, LPARAM lParam, uint32_t* low, uint32_t* high);
BOOL FreeDDElParam(UINT msg, LPARAM lParam);

// The name of an atom; empty for none.
std::string AtomName(ATOM atom);
// Global memory holding Text and its terminating NUL (for WM_DDE_EXECUTE),
// and the text such memory holds (up to its size).
HGLOBAL GlobalText(const std::string& Text);
std::string TextOfGlobal(HGLOBAL Memory);
