"""Serves a folder to one account over FTP and prints its port: ftp_server.py FOLDER USER PASSWORD"""

import logging
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

folder, user, password = sys.argv[1:]


class OneAccount(DummyAuthorizer):
    """The base class would let "anonymous" in with any password."""

    def validate_authentication(self, given_user, given_password, handler):
        if (given_user, given_password) != (user, password):
            raise AuthenticationFailed("Wrong user or password.")


logging.basicConfig(level=logging.ERROR)
FTPHandler.authorizer = OneAccount()
FTPHandler.authorizer.add_user(user, password, folder, perm="elrmw")
FTPHandler.auth_failed_timeout = 0.001

server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
