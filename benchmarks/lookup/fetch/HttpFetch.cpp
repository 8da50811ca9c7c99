// One download by the HTTP client in a process of its own, for the benchmark
// that runs it beside curl: "HttpFetch URL FILE" writes the document to FILE
// (a host path) and exits 0 when all of it came, 1 otherwise.
#include "lookup/HttpProt.h"
#include "platform/classes/controls/Application.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: HttpFetch URL FILE\n");
        return 2;
    }
    const int File = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (File < 0) {
        std::perror(argv[2]);
        return 1;
    }
    THandleStream Document(File);
    TApplicationScope Scope; // the client's wait handles the application's messages
    THttpCli Http(nullptr);
    Http.URL = argv[1];
    Http.DocumentStream = &Document;
    int Result = 0;
    try {
        Http.Get();
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
        Result = 1;
    }
    if (Result == 0 && Http.ContentLength() >= 0 && Http.DocBytesReceived() != Http.ContentLength()) {
        std::fprintf(stderr, "short document\n");
        Result = 1;
    }
    ::close(File);
    return Result;
}
