// The main window's commands that need the CD drive, disabled while the
// drive is lent to outside programs and put back as they were afterwards.
#pragma once

#include <functional>
#include <vector>

class TDriveCommands {
public:
    // Disables the command (a control or a menu item), remembering whether
    // it was enabled.
    template <class T>
    void Disable(T& Command)
    {
        const bool Was = Command.Enabled();
        restore_.push_back([&Command, Was] { Command.SetEnabled(Was); });
        Command.SetEnabled(false);
    }
    // Every command disabled since the last restore back as it was.
    void Restore();
    // Commands are disabled and not yet restored.
    bool Holding() const { return !restore_.empty(); }

private:
    std::vector<std::function<void()>> restore_;
};
