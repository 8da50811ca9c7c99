// A BeginUpdate/EndUpdate pair as a scope, for string lists, collections and
// anything else that batches its change notices that way: EndUpdate runs when
// the scope ends, also when an error leaves it (see ScopeGuard.h).
#pragma once

#include "platform/rtl/ScopeGuard.h"

template <typename Updatable>
class TUpdateScope {
public:
    explicit TUpdateScope(Updatable& Target) : end_(EndOf(Target)) {}

private:
    struct TEnd {
        Updatable* Target;
        void operator()() const { Target->EndUpdate(); }
    };

    static TEnd EndOf(Updatable& Target)
    {
        Target.BeginUpdate();
        return TEnd{&Target};
    }

    ScopeGuard<TEnd> end_;
};
