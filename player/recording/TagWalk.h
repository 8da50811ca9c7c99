// The place of the tag editor's walk over the new MP3 files: Next moves on
// while a file follows, Previous back while one precedes.
#pragma once

#include <cstdint>

class TTagWalk {
public:
    explicit TTagWalk(int32_t Count) : count_(Count) {}

    // The position after one step (the first step of a walk lands on 0).
    int32_t Move(bool Forward);
    bool CanGoBack() const { return position_ > 0; }
    bool CanGoOn() const { return position_ < count_ - 1; }

private:
    int32_t count_;
    int32_t position_ = -1;
};
