#pragma once

namespace oru::install {

// What this machine becomes: a machine of its own (Local), the network's
// server, or a network administration station (Admin).
enum class InstallMode { Local, Server, Admin };

// The machine runs the server program: it is stopped before installing, and
// gets its firewall entry after.
inline bool RunsServer(InstallMode mode) {
    return mode != InstallMode::Admin;
}

}  // namespace oru::install
