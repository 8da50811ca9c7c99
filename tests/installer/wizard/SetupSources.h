// What building the installer's declared distribution needs on a test
// machine: the files in its source folder (the shared libraries with
// versions) and the installer library with its loading program.
#pragma once

#include <string>

void PutSetupSources();
void PutInstallerLibrary();
// A file of the machine with a text, its folders made.
void PutMachineFile(const std::string& WindowsPath, const std::string& Text);
