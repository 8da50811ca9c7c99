#include "pictures/Cdimgfrm.h"

#include "platform/classes/ClassBuilder.h"

TCDImageFrm* CDImageFrm = nullptr;

const TMetaClass& TCDImageFrm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCDImageFrm>("TCDImageFrm", &TForm::StaticClass()).Build();
    return Class;
}

TCDImageFrm::TCDImageFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    CDImage = StoredComponent<TSmartImage>(*this, "CDImage");
    ImageMenu = StoredComponent<TPopupMenu>(*this, "ImageMenu");
}
