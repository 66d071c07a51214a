// Stand-in for a running sshd: started as `exec -a /usr/sbin/sshd fake_listener -p N`
// so that its command line reads like the real server's. With a port from 1 to 65535
// it accepts (and at once closes) TCP connections on 127.0.0.1; otherwise it only
// waits. Either way it ends by itself after two minutes, so no test leaves it behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    alarm(120);
    long port = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-p") == 0) {
            port = std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    if (port < 1 || port > 65535) {
        for (;;) {
            pause();
        }
    }
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        return 1;
    }
    for (;;) {
        const int conn = accept(fd, nullptr, nullptr);
        if (conn >= 0) {
            close(conn);
        }
    }
}
