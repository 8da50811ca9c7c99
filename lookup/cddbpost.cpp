#include "lookup/cddbpost.h"

#include "platform/classes/ClassBuilder.h"

TCDDBpostFrm* CDDBpostFrm = nullptr;

const TMetaClass& TCDDBpostFrm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCDDBpostFrm>("TCDDBpostFrm", &TForm::StaticClass()).Build();
    return Class;
}

TCDDBpostFrm::TCDDBpostFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
    Label2 = StoredComponent<TLabel>(*this, "Label2");
    Label4 = StoredComponent<TLabel>(*this, "Label4");
}
