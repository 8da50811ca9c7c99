// The component of TInstallStatusForm: a stack of status messages, the top
// one shown in the box, the box hidden when the stack is empty.
#pragma once

#include "installer/wizard/dlgcmp_TBaseDlg.h"

#include <string>
#include <vector>

class TInstallStatusDlg : public TBaseInstallDlg {
public:
    explicit TInstallStatusDlg(TComponent* AOwner);
    ~TInstallStatusDlg() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Without a manager: ncPushStatus shows a message, ncPopStatus the one
    // before it.
    void Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter) override;
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    void Push(TObject* Parameter);
    void Pop();
    void ShowMessageText(const std::string& Message);

    std::vector<std::string> messages_;
};
