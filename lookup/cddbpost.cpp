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
    Panel1 = StoredComponent<TPanel>(*this, "Panel1");
    Label2 = StoredComponent<TLabel>(*this, "Label2");
    Label4 = StoredComponent<TLabel>(*this, "Label4");
    SitePanel = StoredComponent<TPanel>(*this, "SitePanel");
    RefreshSitesBtn = StoredComponent<TBitBtn>(*this, "RefreshSitesBtn");
    Unofficial = StoredComponent<TCheckBox>(*this, "Unofficial");
    EMailEdit = StoredComponent<TEdit>(*this, "EMailEdit");
    AddEmailChBox = StoredComponent<TCheckBox>(*this, "AddEmailChBox");
    ProxyEdit = StoredComponent<TEdit>(*this, "ProxyEdit");
    AVIArea = StoredComponent<TPanel>(*this, "AVIArea");
    AbortButton = StoredComponent<TBitBtn>(*this, "AbortButton");
    SendButton = StoredComponent<TBitBtn>(*this, "SendButton");
    StaticText1 = StoredComponent<TStaticText>(*this, "StaticText1");
    DisplayMemo = StoredComponent<TMemo>(*this, "DisplayMemo");
}
