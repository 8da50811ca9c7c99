// A header over a tab-column list box: its sections size the list's columns.
#pragma once

#include "controls/TabHeader.h"

class TrhTabListHeader : public detail::TTabHeader<TrhTabListBox> {
public:
    using TTabHeader::TTabHeader;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    float About() const { return 1.2f; }
    void SetAbout(float) {}
};
