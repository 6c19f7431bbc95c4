/*
 * Declares the functions behind the command table of LexaMain.cpp. They share one signature
 * because that table holds them as plain function pointers. The words are views of main's
 * arguments, so a command copies one into a std::string where it needs a C string.
 */
#pragma once

#include <span>
#include <string_view>

// Each command gets the words after its name and returns the process's exit code.
using LexaArguments = std::span<const std::string_view>;

int RunHash(LexaArguments arguments);
int RunIsWord(LexaArguments arguments);
int RunAnagram(LexaArguments arguments);
int RunPick(LexaArguments arguments);
int RunPlay(LexaArguments arguments);
int RunShow(LexaArguments arguments);
int RunReferee(LexaArguments arguments);
int RunSelfPlay(LexaArguments arguments);
int RunMatch(LexaArguments arguments);
int RunDefine(LexaArguments arguments);
int RunFind(LexaArguments arguments);
int RunBest(LexaArguments arguments);
int RunHint(LexaArguments arguments);
int RunLesson(LexaArguments arguments);
int RunAnalyze(LexaArguments arguments);
int RunReview(LexaArguments arguments);
int RunCgp(LexaArguments arguments);
int RunBenchPositions(LexaArguments arguments);
