// The window that shows the picture attached to the current disc. Placing,
// saving its geometry and its popup menu's commands come with the disc
// pictures.
#pragma once

#include "pictures/Imager.h"
#include "platform/classes/Form.h"
#include "platform/classes/Menus.h"

class TCDImageFrm : public TForm {
public:
    explicit TCDImageFrm(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TSmartImage* CDImage = nullptr;
    TPopupMenu* ImageMenu = nullptr;
};

extern TCDImageFrm* CDImageFrm;
