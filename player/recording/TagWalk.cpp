/*
 * Steps the position by one, stopping at the last file and at 0.
 */
#include "player/recording/TagWalk.h"

int32_t TTagWalk::Move(bool Forward)
{
    if (Forward && position_ < count_ - 1)
        ++position_;
    else if (!Forward && position_ > 0)
        --position_;
    return position_;
}
