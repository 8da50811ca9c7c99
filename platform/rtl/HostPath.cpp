#include "platform/rtl/HostPath.h"

#include <utility>

namespace {

std::string ThinHostPath(const std::string& windowsPath)
{
    std::string path = windowsPath;
    if (path.size() >= 2 && path[1] == ':')
        path.erase(0, 2);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

THostPathMapper& Mapper()
{
    static THostPathMapper mapper;
    return mapper;
}

} // namespace

std::string HostPathOf(const std::string& windowsPath)
{
    const THostPathMapper& mapper = Mapper();
    return mapper ? mapper(windowsPath) : ThinHostPath(windowsPath);
}

void SetHostPathMapper(THostPathMapper mapper)
{
    Mapper() = std::move(mapper);
}
