/*
 * Numbers the requests to the game window without a gap from 1024 to 1038. The values must stay
 * distinct, or two requests could not be told apart by number, so a new one belongs after the
 * last.
 */
#pragma once

#include <cstdint>

// The requests that the engine posts or sends to the game window.
constexpr uint32_t KUJM_GET_MOVE = 1024;
constexpr uint32_t KUJM_NEW_GAME = 1025;
constexpr uint32_t KUJM_END_MOVE_NOW = 1026;
constexpr uint32_t KUJM_GET_CHALLENGE = 1027;
constexpr uint32_t KUJM_END_CHALLENGE_NOW = 1028;
constexpr uint32_t KUJM_NOTIFY_MOVE = 1029;
constexpr uint32_t KUJM_SET_STATE = 1030;
constexpr uint32_t KUJM_JOIN_GAME = 1031;
constexpr uint32_t KUJM_REMOVE_PLAYER = 1032;
constexpr uint32_t KUJM_MIGRATE_HOST = 1033;
constexpr uint32_t KUJM_CHANGE_HOST = 1034;
constexpr uint32_t KUJM_END_OF_GAME = 1035;
constexpr uint32_t KUJM_CHAT = 1036;
constexpr uint32_t KUJM_GET_TIME_USED = 1037;
constexpr uint32_t KUJM_GAME_HALTED = 1038;
