#ifndef ZUGWERK_MAINFRAME_H
#define ZUGWERK_MAINFRAME_H

#include <wx/wx.h>

#include "DataTypes.h"
#include "Draw.h"

namespace Chess {
class Field;
class Game;
class HumanPlayer;
} // namespace Chess

class MainFrame;

// The menu commands of the main window.
enum {
    ID_NEW_GAME_WHITE = 100,
    ID_NEW_GAME_BLACK = 101,
    ID_WHITE_LONG_CASTLING = 102,
    ID_BLACK_SHORT_CASTLING = 103,
    ID_INFO = 104,
    ID_LEVEL1 = 105,
    ID_LEVEL2 = 106,
    ID_LEVEL3 = 107,
    ID_LEVEL4 = 108,
    ID_LEVEL5 = 109,
    ID_QUIT = 6000
};

// Depth limits of the levels "Stufe 1" to "Stufe 5".
const int LEVEL_DEPTHS[5] = {3, 4, 5, 6, 15};

// The application: builds the position pool and the main window.
class MainApp : public wxApp {
public:
    ~MainApp() override;
    bool OnInit() override;
};

// Keeps the game moving: every tick asks the window for one game step, which
// is how the computer's move reaches the board.
class UpdateField : public wxTimer {
public:
    // The window to step; not owned. Set before the timer is started.
    MainFrame* frame;

    UpdateField();
    ~UpdateField() override;
    void Notify() override;
};

// The game's one window: menus, a two-field status bar and the board in a
// client area of 257 by 257 pixels.
class MainFrame : public wxFrame {
public:
    // The running game; owned, replaced by each new game.
    Chess::Game* game;
    // Client pixel of the board's top-left corner and the side of a square.
    int originx;
    int originy;
    int squaresize;
    // The figure under the pointer whose reachable squares are tinted.
    int hoverfigure;
    // The left button went down in the window and has not come up there yet.
    bool dragging;
    // Squares of the last press and of the last tested release. They start
    // off the board, so that a release without a press is refused.
    int startx;
    int starty;
    int endx;
    int endy;
    // Depth limit of the chosen level, handed to every new game.
    int maxdepth;
    // The radio items "Stufe 1" to "Stufe 5"; owned by the menu.
    wxMenuItem* levelitems[5];
    // The human player whose move the window awaits; NULL while none is.
    Chess::HumanPlayer* currentplayer;
    UpdateField timer;
    wxBitmap* blackking;
    wxBitmap* blackqueen;
    wxBitmap* blackknight;
    wxBitmap* blackrook;
    wxBitmap* blackbishop;
    wxBitmap* blackpawn;
    wxBitmap* whiteking;
    wxBitmap* whitequeen;
    wxBitmap* whiteknight;
    wxBitmap* whiterook;
    wxBitmap* whitebishop;
    wxBitmap* whitepawn;
    wxBitmap* splash;

    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // One game step and what it draws; called by the timer and right after
    // a human move has been accepted.
    void Update() override;

    void loadBitmaps();
    void deleteBitmaps();
    void setCurrentPlayer(Chess::HumanPlayer* p);
    Chess::HumanPlayer* getCurrentPlayer();
    void updateStatus();

    // --- board view ------------------------------------------------------------
    void drawField(wxDC& dc);
    void drawMessage();
    void redraw();
    void pixelToField(int x, int y, int* fx, int* fy);
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);

    // --- human moves -----------------------------------------------------------
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnWhiteLongCastling(wxCommandEvent& event);
    void OnBlackShortCastling(wxCommandEvent& event);
    bool checkNotInCheck(Chess::Field* f);

    // --- game commands ---------------------------------------------------------
    void OnNewGameWhite(wxCommandEvent& event);
    void OnNewGameBlack(wxCommandEvent& event);
    void OnLevel1(wxCommandEvent& event);
    void OnLevel2(wxCommandEvent& event);
    void OnLevel3(wxCommandEvent& event);
    void OnLevel4(wxCommandEvent& event);
    void OnLevel5(wxCommandEvent& event);
    void OnInfo(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void setLevel(int level);

private:
    void buildMenus();
    void startGame(int humanside);
    // A new game instead of the running one, unless the computer thinks.
    void replaceGame(int humanside);
    wxBitmap* pieceImage(int figure, int kind);
    void drawMessageBox(wxDC& dc);
    // No human move is awaited, or the game is over: the board gets a box.
    bool showsMessage();
    // A game runs and no human move is awaited: the computer is searching.
    bool isBusy();
    void showBusyBox();
    void chooseLevel(int level);
    void markLevel(int level);
    // The refusal text for the move from the press to the release square,
    // or NULL when the rules of the board let the figure go there.
    const char* refuseBoardMove();
    void castle(int color, bool (Chess::Field::*allowed)(), void (Chess::Draw::*setKind)());
    // Plays the move on a pool copy of the position; false (with its status
    // text written) when it leaves the own king attacked.
    bool tryMove(const Chess::Draw& move);
    // Hands the accepted move, already in the player's draw, to the game.
    void handOver();
    void setStatus(const char* utf8text);

    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(MainApp);

#endif
