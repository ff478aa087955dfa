// The high-score screen's link to the web: the entries waiting to be sent, the high-score page's
// address with its scrambled submission, and the three dialogs of the screen.
#pragma once
#include <cstdint>

enum
{
    HS_MAX_PENDING = 10,
    HS_TEXT_SIZE = 64,
    HS_PLAIN_SIZE = 1024 // the submission's plain text: at most 1,023 bytes
};

struct HS_PendingScore
{
    char table[HS_TEXT_SIZE];
    char extra[HS_TEXT_SIZE];
    int score;
};

extern HS_PendingScore HS_Pending[HS_MAX_PENDING];
extern int HS_PendingCount;
extern uint8_t HS_ConfirmOpen;
extern uint8_t HS_RestoreOpen;
extern uint8_t HS_SubmitMode; // the confirm dialog sends the entries (1) or only shows the page (0)

void HS_ClearPending();
// Ignored when the list is full. An empty or missing extra text is sent as "---", and blanks in
// it as "-".
void HS_AddPending(const char* table, int score, const char* extra);
// Opens the high-score page in the browser, with the entries when there are any; empties the list.
void HS_OpenWebPage();
// The page's path and query on the support host for the entries now waiting (as HS_OpenWebPage
// opens it; the list is kept).
void HS_WebPagePath(char* out, int size);
// The options page and its two dialogs, once a frame; true when the player leaves the screen.
bool HS_RunDialogs(bool dim);
