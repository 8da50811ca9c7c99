// The root of the class hierarchy and the notification event type.
#pragma once

#include <functional>
#include <string>

class TObject {
public:
    virtual ~TObject() = default;
    // The class's name as the system knows it ("TStringList"); each class that
    // is named anywhere (form files, messages) overrides it.
    virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
