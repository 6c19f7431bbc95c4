#pragma once

class CGameRules;
class CGameState;
class CSubtractiveRng;
struct CGameSetup;

// Builds the starting position of a game on the machine that runs it, by the rules' game type:
// the dealt racks of an ordinary game, or the set-up of a training round. Every chance choice
// comes from the generator.
void SetUpSchoolRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                      CSubtractiveRng* rng);

// Types 0 and 1: each seat in turn draws a full rack from the bag.
void DealRacks(CGameRules* rules, CGameState* game, CSubtractiveRng* rng);
// Type 2: as DealRacks, but each seat's first draws come from the letter set, as many as the
// setup's tile count of the seat in lesson 2, else 7.
void DealRacksBySeat(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                     CSubtractiveRng* rng);
