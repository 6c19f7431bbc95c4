#pragma once

// Starts the engine's application headless for a benchmark: SDL's dummy driver, a user home of
// its own in /tmp, and an 800 x 600 16-bit window drawn through the pipeline.

class CCoreApplication;

bool StartBenchApplication(CCoreApplication& application, const char* name,
                           const char* registryKeyPath);
