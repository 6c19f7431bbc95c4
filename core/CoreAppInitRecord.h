#pragma once

#include "core/CoreString.h"

#include <cstdint>

// The start-up settings the program entry fills in. The application keeps a copy, into which
// the registry's values are read.
struct CCoreAppInitRecord
{
    CCoreString m_applicationName; // also the single-instance lock's name and the window title
    CCoreString m_windowClassName;
    CCoreString m_registryKeyPath; // below the local-machine root
    CCoreString m_defaultFontArchive;
    CCoreString m_unusedText;
    CCoreString m_soundArchive;
    CCoreString m_discVolumeLabel;

    uint32_t m_windowStyle = 0;
    uint32_t m_windowWidth = 0;
    uint32_t m_windowHeight = 0;
    uint32_t m_bitDepth = 0;
    uint32_t m_screenWidth = 0;
    uint32_t m_screenHeight = 0;
    uint32_t m_unusedWord1 = 0;
    uint32_t m_iconResourceId = 0;
    uint32_t m_menuResourceId = 0;
    uint32_t m_unusedWord2 = 0;
    uint32_t m_majorVersion = 0;
    uint32_t m_minorVersion = 0;
    uint32_t m_zoneVersion = 0;

    uint8_t m_discFallback = 0;
    uint8_t m_fullScreen = 0;
    uint8_t m_useDirectDraw = 0;
    uint8_t m_createLog = 0;
    uint8_t m_localizedTexts = 0;
    uint8_t m_soundEngine = 0;
    uint8_t m_networking = 0; // read by the game only
    uint8_t m_screenUsesPipeline = 0;
    uint8_t m_menuSystem = 0;
    uint8_t m_stateMachine = 0;
    uint8_t m_keyListHolder = 0;
    uint8_t m_cdAudio = 0;
    uint8_t m_defaultFontArchiveFlag = 0; // read and write "Default Font Archive", open it
    uint8_t m_moviePlayers = 0;
};
