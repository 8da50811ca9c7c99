/*
 * Serialises a TElasticState by appending each field's in-memory bytes to a string, and parses it
 * back with TStateReader, which consumes fixed-size values from the front of a byte span. Reading
 * mirrors the writing order: count, window state, the four fractions only for a normal window, the
 * two tracking limits, then one byte per control. Parsed placements pass through CheckPlacement,
 * which zeroes an unusable size and clamps the start so the window lies within the screen.
 */
#include "controls/ElasticState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

template <class T>
void Put(std::string& Out, T Value)
{
    char Bytes[sizeof(T)];
    std::memcpy(Bytes, &Value, sizeof(T));
    Out.append(Bytes, sizeof(T));
}

// Reads values off the front of the bytes; fails once past the end.
class TStateReader {
public:
    explicit TStateReader(std::span<const uint8_t> Bytes) : bytes_(Bytes) {}
    template <class T>
    bool Take(T& Value)
    {
        if (bytes_.size() < sizeof(T))
            return false;
        std::memcpy(&Value, bytes_.data(), sizeof(T));
        bytes_ = bytes_.subspan(sizeof(T));
        return true;
    }
    std::size_t Left() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

bool IsFraction(double Value)
{
    return std::isfinite(Value) && Value > 0 && Value <= 1;
}

// A size of the screen's; the start keeps the window on the screen.
void KeepOnScreen(double& Start, double Size)
{
    // Size is at most 1 here, so the bounds 0 and 1 - Size are in order. For example, Start 0.8
    // with Size 0.5 becomes 0.5, and a NaN or infinite start becomes 0.
    Start = std::isfinite(Start) ? std::clamp(Start, 0.0, 1.0 - Size) : 0.0;
}

void CheckPlacement(TElasticState& State)
{
    if (!IsFraction(State.Width) || !IsFraction(State.Height)) {
        State.Left = State.Top = State.Width = State.Height = 0;
        return;
    }
    KeepOnScreen(State.Left, State.Width);
    KeepOnScreen(State.Top, State.Height);
}

} // namespace

std::string WriteElasticState(const TElasticState& State)
{
    std::string Out;
    Put(Out, int32_t(State.Visible.size()));
    Put(Out, State.WindowState);
    if (State.WindowState == ElasticStateNormal)
        for (double Fraction : {State.Left, State.Top, State.Width, State.Height})
            Put(Out, Fraction);
    Put(Out, State.MaximumTrackWidth);
    Put(Out, State.MaximumTrackHeight);
    for (bool Visible : State.Visible)
        Put(Out, uint8_t(Visible ? 1 : 0));
    return Out;
}

std::optional<TElasticState> ReadElasticState(std::span<const uint8_t> Bytes, std::size_t ControlCount)
{
    TStateReader Reader(Bytes);
    TElasticState State;
    int32_t Count = 0;
    // A count that differs from ControlCount rejects the whole state, so visibilities never shift
    // onto other controls.
    if (!Reader.Take(Count) || Count < 0 || std::size_t(Count) != ControlCount || !Reader.Take(State.WindowState))
        return std::nullopt;
    if (State.WindowState != ElasticStateNormal && State.WindowState != ElasticStateMaximized)
        return std::nullopt;
    if (State.WindowState == ElasticStateNormal) {
        for (double* Fraction : {&State.Left, &State.Top, &State.Width, &State.Height})
            if (!Reader.Take(*Fraction))
                return std::nullopt;
        CheckPlacement(State);
    }
    // Checking Left() against ControlCount here guarantees that each Take in the loop below
    // succeeds.
    if (!Reader.Take(State.MaximumTrackWidth) || !Reader.Take(State.MaximumTrackHeight) || Reader.Left() < ControlCount)
        return std::nullopt;
    for (std::size_t I = 0; I < ControlCount; ++I) {
        uint8_t Visible = 0;
        Reader.Take(Visible);
        State.Visible.push_back(Visible != 0);
    }
    return State;
}

bool HasPlacement(const TElasticState& State)
{
    return State.WindowState == ElasticStateNormal && State.Width > 0 && State.Height > 0;
}
