"""An FTP server for the installer's tests: Debian's pyftpdlib on 127.0.0.1.

Usage: ftp_server.py PORT ROOT HOME USER PASSWORD

The server's "/" is the folder ROOT; the user logs in to the folder HOME
below it (a path from "/"), as on a server whose users live under /home.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    port, root, home, user, password = sys.argv[1:6]

    class LoginFolderBelowRoot(AbstractedFS):
        def __init__(self, _home, cmd_channel):
            super().__init__(root, cmd_channel)
            self._cwd = home

    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = LoginFolderBelowRoot
    FTPServer(("127.0.0.1", int(port)), handler).serve_forever()


if __name__ == "__main__":
    main()
