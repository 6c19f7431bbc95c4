/*
 * Maps the result codes of the network service to fixed English sentences, which the connection
 * manager puts into its log lines when a call on a session or a lobby fails. The lookup walks a
 * constant table from the top until it meets the code asked for or the closing row. Nothing here
 * is written at run time, so the worker that opens sessions and a thread that searches for them
 * can both look up a text at once.
 */
#include "net/CoreNetEngine.h"

#include "plat/PlatNetResult.h"

namespace
{
// One row of the table. The rows are constants, so a lookup needs no set-up and leaves nothing to
// free.
struct SResultText
{
    // The value -1 is reserved for the closing row: a real row that carried it would end the
    // search and hide the rows after it.
    int32_t result;
    // Points to a string literal, which lives as long as the program; null in the closing row.
    const char* text;
};

// Our own one-line description of each service result, ended by -1.
const SResultText kResultTexts[] = {
    {PLATNET_OK, "The request completed successfully."},
    {PLATNETERR_ACCESSDENIED, "The session is full, refuses new players or the password is wrong."},
    {PLATNETERR_ACTIVEPLAYERS, "The operation needs a session without active players."},
    {PLATNETERR_ALREADYINITIALIZED, "The object has already been initialized."},
    {PLATNETERR_APPNOTSTARTED, "The application could not be started."},
    {PLATNETERR_AUTHENTICATIONFAILED, "The player's credentials were not accepted."},
    {PLATNETERR_BUFFERTOOLARGE, "The data is larger than the largest message allowed."},
    {PLATNETERR_BUFFERTOOSMALL, "The buffer given is too small for the data."},
    {PLATNETERR_BUSY, "The message could not be sent because the link is busy."},
    {PLATNETERR_CANCELFAILED, "The message could not be cancelled."},
    {PLATNETERR_CANNOTCREATESERVER, "The server for the session could not be created."},
    {PLATNETERR_CANTADDPLAYER, "The player could not be added to the session."},
    {PLATNETERR_CANTCREATEGROUP, "A new group could not be created."},
    {PLATNETERR_CANTCREATEPLAYER, "A new player could not be created."},
    {PLATNETERR_CANTCREATEPROCESS, "The application's process could not be started."},
    {PLATNETERR_CANTCREATESESSION, "A new session could not be created."},
    {PLATNETERR_CANTLOADCAPI, "The cryptographic service could not be loaded."},
    {PLATNETERR_CANTLOADSECURITYPACKAGE, "The security package could not be loaded."},
    {PLATNETERR_CANTLOADSSPI, "The security support interface could not be loaded."},
    {PLATNETERR_CAPSNOTAVAILABLEYET, "The capabilities are not known yet."},
    {PLATNETERR_CONNECTING, "The connection is still being set up."},
    {PLATNETERR_CONNECTIONLOST, "The link to the session was lost."},
    {PLATNETERR_ENCRYPTIONFAILED, "The message could not be enciphered."},
    {PLATNETERR_ENCRYPTIONNOTSUPPORTED, "Enciphering is not offered for this session."},
    {PLATNETERR_EXCEPTION, "An unexpected fault occurred while handling the request."},
    {PLATNETERR_GENERIC, "The operation failed for an unknown reason."},
    {PLATNETERR_INVALIDFLAGS, "The flags given are not valid for this operation."},
    {PLATNETERR_INVALIDGROUP, "The group identifier is not valid."},
    {PLATNETERR_INVALIDINTERFACE, "The interface given is not valid."},
    {PLATNETERR_INVALIDOBJECT, "The object given is not valid."},
    {PLATNETERR_INVALIDPARAMS, "One or more of the arguments are not valid."},
    {PLATNETERR_INVALIDPASSWORD, "The password given for the session is wrong."},
    {PLATNETERR_INVALIDPLAYER, "The player identifier is not valid."},
    {PLATNETERR_INVALIDPRIORITY, "The message priority is out of range."},
    {PLATNETERR_LOGONDENIED, "The session refused the log-on."},
    {PLATNETERR_NOCAPS, "The connection does not have the capability asked for."},
    {PLATNETERR_NOCONNECTION, "No connection could be made."},
    {PLATNETERR_NOINTERFACE, "The interface asked for is not offered."},
    {PLATNETERR_NOMESSAGES, "No messages are waiting."},
    {PLATNETERR_NONAMESERVERFOUND, "No host answered for the session."},
    {PLATNETERR_NONEWPLAYERS, "The session admits no new players."},
    {PLATNETERR_NOPLAYERS, "The session has no players."},
    {PLATNETERR_NOSESSIONS, "No session was found to join."},
    {PLATNETERR_NOTLOBBIED, "The program was not started by a lobby."},
    {PLATNETERR_NOTLOGGEDIN, "The player has not logged in."},
    {PLATNETERR_OUTOFMEMORY, "There is not enough memory for the operation."},
    {PLATNETERR_PENDING, "The operation goes on in the background."},
    {PLATNETERR_PLAYERLOST, "A player has lost the link to the session."},
    {PLATNETERR_SENDTOOBIG, "The message is larger than the link can carry."},
    {PLATNETERR_SESSIONLOST, "The link to the session's host was lost."},
    {PLATNETERR_SIGNFAILED, "The message could not be signed."},
    {PLATNETERR_TIMEOUT, "The operation could not be completed in the time allowed."},
    {PLATNETERR_UNAVAILABLE, "The connection or session asked for is not available."},
    {PLATNETERR_UNINITIALIZED, "The object has not been initialized."},
    {PLATNETERR_UNKNOWNAPPLICATION, "The application is not known."},
    {PLATNETERR_UNKNOWNMESSAGE, "The message is not of a known kind."},
    {PLATNETERR_UNSUPPORTED, "The operation is not supported."},
    {PLATNETERR_USERCANCEL, "The operation was cancelled."},
    {-1, nullptr},
};
} // namespace

// Returns null for a code the table does not hold. The text belongs to the table, so the caller
// must neither free nor change it, but may keep the pointer.
const char* CoreNetResultText(int32_t result)
{
    // The closing row is tested before the code is compared, so asking for -1 gives null instead
    // of matching that row. PLATNET_OK is found at the first step, while an unlisted code costs a
    // pass over the whole table. The order of the rows does not matter while each code has one
    // row; with duplicates the upper one wins.
    for (const SResultText* row = kResultTexts; row->result != -1; ++row)
        if (row->result == result)
            return row->text;
    return nullptr;
}
