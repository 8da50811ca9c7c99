/*
 * Hands out one shared plain host, made on the first call.
 */
#include "installer/engine/InstallHost.h"

TInstallHost& PlainInstallHost()
{
    static TPlainInstallHost Host;
    return Host;
}
