#pragma once

#include <cstdint>

class CGameRules;
class CGameState;
class CSubtractiveRng;
struct CGameSetup;
struct CMove;

// The searches of the round set-ups are bounded, so that a lexicon or value table that never
// gives a suitable choice cannot hold up the game: after this many tries (or computer games for
// the best-play lessons) the best choice seen so far is taken.
constexpr int32_t kTrainingRoundTryCap = 1000;
constexpr int32_t kBestPlayGameCap = 200;

// The game cap of the best-play lessons in force (kBestPlayGameCap unless lowered, as tests do to
// reach the stand-in quickly); 1 at least.
void SetBestPlayGameCap(int32_t games);

// The set-ups of the training rounds: each chooses what the player is asked and writes it into
// the rules (patterns, length range, answer count, required word, bingo flag) and the game
// (racks, preset moves, move limit). The first seat's name weights the choice towards words the
// player has yet to learn; every chance choice comes from the generator.
void SetUpAnagramRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                       CSubtractiveRng* rng);
void SetUpPrefixRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                      CSubtractiveRng* rng);
void SetUpSuffixRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                      CSubtractiveRng* rng);
void SetUpHookRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                    CSubtractiveRng* rng);
// Lessons 15 (best play), 16 (bingo) and 17 (place a given word) of a two-seat game.
void SetUpBestPlayRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                        CSubtractiveRng* rng);

// Whether every word the move forms is common or was played by the player or an opponent. The
// move is tried on the game and taken back.
bool AreMoveWordsFamiliar(const char* name, CGameState* game, const CMove* move);

// The weighted draws of the prefix and suffix rounds: the entry a number below the table's weight
// total chooses (the first whose running total is at least the number).
const char* ChoosePrefix(uint32_t r);
const char* ChooseSuffix(uint32_t r);
uint32_t PrefixWeightTotal();
uint32_t SuffixWeightTotal();

// Frees the best-play analysis player, as at program exit.
void ReleaseTrainingRoundPlayer();
