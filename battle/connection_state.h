/*
 * Keeps the connection states and their printable names side by side at compile time. EnumEntries
 * exposes the table as a span, and ConnectionStateName turns a state into its name.
 */
#pragma once
// State of a game-server socket (the battle socket and the lobby socket).
#include <span>
#include <string_view>

#include "engine/core/enum_table.h"

namespace Skarnvald::VelkorConnection {

enum class ConnectionState {
  UNINITIALIZED = 0,
  INITIALIZED = 1,
  CONNECTING = 2,
  CONNECTED = 3,
  UNAVAILABLE = 4,
  FAILED = 5,
  DISCONNECTED = 6,
  DISCONNECTING = 7,
};

// Holds one row for each enumerator; a new state needs its row here as well.
inline constexpr engine::EnumEntry<ConnectionState> kConnectionStateEntries[] = {
    SKV_ENUM_ENTRY(ConnectionState, UNINITIALIZED), SKV_ENUM_ENTRY(ConnectionState, INITIALIZED),
    SKV_ENUM_ENTRY(ConnectionState, CONNECTING),    SKV_ENUM_ENTRY(ConnectionState, CONNECTED),
    SKV_ENUM_ENTRY(ConnectionState, UNAVAILABLE),   SKV_ENUM_ENTRY(ConnectionState, FAILED),
    SKV_ENUM_ENTRY(ConnectionState, DISCONNECTED),  SKV_ENUM_ENTRY(ConnectionState, DISCONNECTING),
};
// The argument's value is unused: its type alone selects this overload.
constexpr std::span<const engine::EnumEntry<ConnectionState>> EnumEntries(ConnectionState) {
  return kConnectionStateEntries;
}

constexpr std::string_view ConnectionStateName(ConnectionState state) { return engine::EnumName(state); }

}  // namespace Skarnvald::VelkorConnection
