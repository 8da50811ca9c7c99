// The running program's command line, the Windows way: its Windows name
// (GetModuleFileNameA), quoted when it holds a blank, then its arguments as
// QuoteArgument writes them. An argument that is an absolute host path
// ("/home/...") becomes the path's Windows name (through Z: unless it lies on
// a drive) when the path exists or its folder does (but not the host's root
// alone, so that a switch like "/REGSERVER" stays a switch); every argument
// turns from UTF-8 into Windows-1252. SplitCommandLine gives the arguments
// back, so ParamStr-style access needs nothing more.
#pragma once

const char* GetCommandLineA();
