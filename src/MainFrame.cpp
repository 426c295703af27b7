#include "MainFrame.h"

#include <iostream>

#include <wx/generic/msgdlgg.h>
#include <wx/splash.h>

#include "Field.h"
#include "Game.h"
#include "HumanPlayer.h"
#include "aiplayer.h"
#include "memmanager.h"
#include "simpleeval.h"

#include "../images/blackbishop.xpm"
#include "../images/blackking.xpm"
#include "../images/blackknight.xpm"
#include "../images/blackpawn.xpm"
#include "../images/blackqueen.xpm"
#include "../images/blackrook.xpm"
#include "../images/chessimage.xpm"
#include "../images/splash.xpm"
#include "../images/whitebishop.xpm"
#include "../images/whiteking.xpm"
#include "../images/whiteknight.xpm"
#include "../images/whitepawn.xpm"
#include "../images/whitequeen.xpm"
#include "../images/whiterook.xpm"

namespace {

const char* const PROGRAM_NAME = "Zugwerk 1.0";
const char* const AUTHOR_LINE = "von dem Zugwerk-Team, 2026";
const int SPLASH_MILLISECONDS = 3000;
const int TICK_MILLISECONDS = 200;

// The box drawn over the board while the computer thinks or once the game
// is over.
const wxRect MESSAGE_BOX(30, 30, 196, 100);
const wxPoint MESSAGE_LINE1(40, 40);
const wxPoint MESSAGE_LINE2(40, 70);

// The texts of this file are UTF-8; wxString would otherwise read them in
// the locale's encoding.
wxString utf8(const char* text) { return wxString::FromUTF8(text); }

// The result of a finished game, as the status bar and the box show it.
const char* resultText(int state)
{
    switch (state) {
    case gsWhiteWon:
        return "Weiß hat gewonnen";
    case gsBlackWon:
        return "Schwarz hat gewonnen";
    case gsDrawn:
        return "Remis";
    default:
        return NULL;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Application and refresh timer
// ---------------------------------------------------------------------------

// The application without an entry: main.cpp adds the library's entry for
// the program, and the window tests link this file with an entry of their own.
wxIMPLEMENT_APP_NO_MAIN(MainApp);

MainApp::~MainApp() {}

bool MainApp::OnInit()
{
    // The pool registers itself as the process-wide one and lives as long
    // as the process.
    new MemManager(1000);
    SetAppName(PROGRAM_NAME);
    MainFrame* frame = new MainFrame(PROGRAM_NAME, wxPoint(100, 100), wxSize(450, 340));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

UpdateField::UpdateField() : frame(NULL) {}

UpdateField::~UpdateField() {}

void UpdateField::Notify() { frame->Update(); }

// ---------------------------------------------------------------------------
// Main window
// ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(ID_QUIT, MainFrame::OnQuit)
    EVT_MENU(ID_NEW_GAME_WHITE, MainFrame::OnNewGameWhite)
    EVT_MENU(ID_NEW_GAME_BLACK, MainFrame::OnNewGameBlack)
    EVT_MENU(ID_WHITE_LONG_CASTLING, MainFrame::OnWhiteLongCastling)
    EVT_MENU(ID_BLACK_SHORT_CASTLING, MainFrame::OnBlackShortCastling)
    EVT_MENU(ID_INFO, MainFrame::OnInfo)
    EVT_MENU(ID_LEVEL1, MainFrame::OnLevel1)
    EVT_MENU(ID_LEVEL2, MainFrame::OnLevel2)
    EVT_MENU(ID_LEVEL3, MainFrame::OnLevel3)
    EVT_MENU(ID_LEVEL4, MainFrame::OnLevel4)
    EVT_MENU(ID_LEVEL5, MainFrame::OnLevel5)
    EVT_PAINT(MainFrame::OnPaint)
    EVT_LEFT_DOWN(MainFrame::OnLeftDown)
    EVT_LEFT_UP(MainFrame::OnLeftUp)
    EVT_MOTION(MainFrame::OnMotion)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(NULL, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      game(NULL), originx(0), originy(0), squaresize(32), hoverfigure(NONE), dragging(false), startx(-1),
      starty(-1), endx(-1), endy(-1), maxdepth(LEVEL_DEPTHS[4]), currentplayer(NULL), blackking(NULL),
      blackqueen(NULL), blackknight(NULL), blackrook(NULL), blackbishop(NULL), blackpawn(NULL),
      whiteking(NULL), whitequeen(NULL), whiteknight(NULL), whiterook(NULL), whitebishop(NULL),
      whitepawn(NULL), splash(NULL)
{
    // GTK has no icon resources: the icon comes from XPM data.
    SetIcon(wxIcon(chessimage_xpm));
    buildMenus();
    CreateStatusBar(2);
    std::cout << PROGRAM_NAME << " " << AUTHOR_LINE << std::endl;
    SetClientSize(257, 257);
    startGame(WHITE);
    timer.frame = this;
    timer.Start(TICK_MILLISECONDS);
    loadBitmaps();
    new wxSplashScreen(*splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, SPLASH_MILLISECONDS, NULL,
                       wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

MainFrame::~MainFrame()
{
    deleteBitmaps();
    timer.Stop();
    // A computer player that is still searching stops and is waited for.
    delete game;
}

void MainFrame::buildMenus()
{
    wxMenuBar* menubar = new wxMenuBar;

    wxMenu* file = new wxMenu;
    file->Append(ID_NEW_GAME_BLACK, utf8("Neue Partie als Schwarz"));
    file->Append(ID_NEW_GAME_WHITE, utf8("Neue Partie als Weiß"));
    file->AppendSeparator();
    file->Append(ID_QUIT, utf8("Beenden"));
    menubar->Append(file, utf8("Datei"));

    wxMenu* castling = new wxMenu;
    castling->Append(ID_WHITE_LONG_CASTLING, utf8("Große Rochade (weiß)"));
    castling->Append(ID_BLACK_SHORT_CASTLING, utf8("Kleine Rochade (schwarz)"));
    menubar->Append(castling, utf8("Rochade"));

    wxMenu* levels = new wxMenu;
    for (int i = 0; i < 5; ++i)
        levelitems[i] = levels->AppendRadioItem(ID_LEVEL1 + i, wxString::Format("Stufe %d", i + 1));
    levels->Check(ID_LEVEL5, true);
    menubar->Append(levels, utf8("Schwierigkeit"));

    wxMenu* help = new wxMenu;
    help->Append(ID_INFO, utf8("Info"));
    menubar->Append(help, utf8("Hilfe"));

    SetMenuBar(menubar);
}

// A new game with the person playing humanside, at the level in force.
void MainFrame::startGame(int humanside)
{
    currentplayer = NULL;
    game = new Chess::Game();
    game->setMaxDepth(maxdepth);
    // The computer player owns the evaluator.
    Chess::Evaluator* evaluator = new Chess::SimpleEval();
    if (humanside == WHITE) {
        game->setWhitePlayer(new Chess::HumanPlayer(this, WHITE));
        game->setBlackPlayer(new Chess::AIPlayer(evaluator, BLACK));
    } else {
        game->setWhitePlayer(new Chess::AIPlayer(evaluator, WHITE));
        game->setBlackPlayer(new Chess::HumanPlayer(this, BLACK));
    }
    game->startNextPlayer();
    updateStatus();
}

void MainFrame::loadBitmaps()
{
    blackking = new wxBitmap(blackking_xpm);
    blackqueen = new wxBitmap(blackqueen_xpm);
    blackknight = new wxBitmap(blackknight_xpm);
    blackrook = new wxBitmap(blackrook_xpm);
    blackbishop = new wxBitmap(blackbishop_xpm);
    blackpawn = new wxBitmap(blackpawn_xpm);
    whiteking = new wxBitmap(whiteking_xpm);
    whitequeen = new wxBitmap(whitequeen_xpm);
    whiteknight = new wxBitmap(whiteknight_xpm);
    whiterook = new wxBitmap(whiterook_xpm);
    whitebishop = new wxBitmap(whitebishop_xpm);
    whitepawn = new wxBitmap(whitepawn_xpm);
    splash = new wxBitmap(splash_xpm);
}

void MainFrame::deleteBitmaps()
{
    wxBitmap* images[] = {blackking, blackqueen, blackknight, blackrook, blackbishop, blackpawn, whiteking,
                          whitequeen, whiteknight, whiterook, whitebishop, whitepawn, splash};
    for (wxBitmap* image : images)
        delete image;
}

void MainFrame::setCurrentPlayer(Chess::HumanPlayer* p) { currentplayer = p; }

Chess::HumanPlayer* MainFrame::getCurrentPlayer() { return currentplayer; }

void MainFrame::setStatus(const char* utf8text) { SetStatusText(utf8(utf8text), 0); }

void MainFrame::updateStatus()
{
    int state = game->getGameState();
    if (state == gsPlaying) {
        setStatus(game->currentfield->getCurrentColor() == BLACK ? "Schwarz ist am Zug" : "Weiß ist am Zug");
        return;
    }
    const char* result = resultText(state);
    if (result == NULL)
        ZW_ASSERT(false);
    setStatus(result);
}

// ---------------------------------------------------------------------------
// Board view
// ---------------------------------------------------------------------------

bool MainFrame::showsMessage() { return currentplayer == NULL || game->getGameState() != gsPlaying; }

wxBitmap* MainFrame::pieceImage(int figure, int kind)
{
    bool white = (figure & 16) == WHITE;
    switch (kind) {
    case KING_MOVE:
        return white ? whiteking : blackking;
    case QUEEN_MOVE:
        return white ? whitequeen : blackqueen;
    case KNIGHT_MOVE:
        return white ? whiteknight : blackknight;
    case BISHOP_MOVE:
        return white ? whitebishop : blackbishop;
    case ROOK_MOVE:
        return white ? whiterook : blackrook;
    case PAWN_MOVE:
        return white ? whitepawn : blackpawn;
    default:
        ZW_ASSERT(false);
        return NULL;
    }
}

void MainFrame::drawField(wxDC& dc)
{
    wxBrush light(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID);
    wxBrush dark(wxColour(192, 192, 192), wxBRUSHSTYLE_SOLID);
    wxBrush lightReached(wxColour(255, 128, 128), wxBRUSHSTYLE_SOLID);
    wxBrush darkReached(wxColour(192, 96, 96), wxBRUSHSTYLE_SOLID);

    Chess::Field* field = game->currentfield;
    field->checkCodeField();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool tinted = field->canReach(x, y, hoverfigure);
            if ((x + y) % 2 == 0)
                dc.SetBrush(tinted ? lightReached : light);
            else
                dc.SetBrush(tinted ? darkReached : dark);
            int left = originx + squaresize * x;
            int top = originy + squaresize * y;
            // Neighbours overlap by one pixel: a one-pixel grid and outline.
            dc.DrawRectangle(left, top, squaresize + 1, squaresize + 1);
            int figure = field->getFigure(x, y);
            if (figure != NONE)
                dc.DrawBitmap(*pieceImage(figure, field->getMoveType(x, y)), left, top, true);
        }
    }
    dc.SetBrush(wxNullBrush);
    // The box goes onto the same context: GTK 3 paints through an off-screen
    // buffer that would cover a box drawn beside it on another context.
    if (showsMessage())
        drawMessageBox(dc);
}

void MainFrame::drawMessage()
{
    wxClientDC dc(this);
    drawMessageBox(dc);
}

void MainFrame::drawMessageBox(wxDC& dc)
{
    dc.SetBrush(wxBrush(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(MESSAGE_BOX);
    const char* result = resultText(game->getGameState());
    if (result != NULL) {
        dc.DrawText(utf8(result), MESSAGE_LINE1);
    } else {
        dc.DrawText(utf8("Bitte warten, der nächste"), MESSAGE_LINE1);
        dc.DrawText(utf8("Zug wird berechnet."), MESSAGE_LINE2);
    }
}

void MainFrame::redraw()
{
    wxClientDC dc(this);
    drawField(dc);
}

void MainFrame::pixelToField(int x, int y, int* fx, int* fy)
{
    // Division truncates toward zero: the pixels just left of or above the
    // board still give column or row 0.
    *fx = (x - originx) / squaresize;
    *fy = (y - originy) / squaresize;
}

void MainFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    drawField(dc);
}

void MainFrame::OnMotion(wxMouseEvent& event)
{
    if (dragging)
        return;
    int x, y;
    pixelToField(event.GetX(), event.GetY(), &x, &y);
    int figure = Chess::isOnBoard(x, y) ? game->currentfield->getFigure(x, y) : NONE;
    if (figure == hoverfigure)
        return;
    hoverfigure = figure;
    wxClientDC dc(this);
    drawField(dc);
}

void MainFrame::Update()
{
    if (game->step()) {
        wxClientDC dc(this);
        drawField(dc);
        updateStatus();
    } else if (showsMessage()) {
        drawMessage();
    }
}

// ---------------------------------------------------------------------------
// Human moves
// ---------------------------------------------------------------------------

void MainFrame::OnLeftDown(wxMouseEvent& event)
{
    pixelToField(event.GetX(), event.GetY(), &startx, &starty);
    dragging = true;
}

void MainFrame::OnLeftUp(wxMouseEvent& event)
{
    // GTK delivers the release of a press in the window to the window even
    // when the pointer has left it. Such a release is ignored as a whole:
    // the button counts as still down (`dragging` stays set) until a
    // release inside the client area.
    if (!wxRect(GetClientSize()).Contains(event.GetPosition()))
        return;
    dragging = false;
    if (currentplayer == NULL)
        return;
    pixelToField(event.GetX(), event.GetY(), &endx, &endy);
    ZW_ASSERT(currentplayer->side == game->currentfield->getCurrentColor());
    const char* refusal = refuseBoardMove();
    if (refusal != NULL) {
        setStatus(refusal);
        return;
    }
    Chess::Draw move;
    move.set(startx, starty, endx, endy);
    if (!tryMove(move))
        return;
    currentplayer->draw.set(startx, starty, endx, endy);
    handOver();
}

const char* MainFrame::refuseBoardMove()
{
    if (!Chess::isOnBoard(startx, starty))
        return "Ungültige Startposition";
    if (!Chess::isOnBoard(endx, endy))
        return "Ungültige Endposition";
    if (startx == endx && starty == endy)
        return "Keine Bewegung";
    Chess::Field* field = game->currentfield;
    // An empty square gives NONE, whose colour bit reads as Black.
    int figure = field->getFigure(startx, starty);
    if ((figure & 16) != currentplayer->side)
        return "Falsche Seite";
    field->checkCodeField();
    if (!field->canReach(endx, endy, figure))
        return "Kein gültiger Zug";
    return NULL;
}

void MainFrame::OnWhiteLongCastling(wxCommandEvent&)
{
    castle(WHITE, &Chess::Field::canWhiteLongCastle, &Chess::Draw::setWhiteLongCastling);
}

void MainFrame::OnBlackShortCastling(wxCommandEvent&)
{
    castle(BLACK, &Chess::Field::canBlackShortCastle, &Chess::Draw::setBlackShortCastling);
}

void MainFrame::castle(int color, bool (Chess::Field::*allowed)(), void (Chess::Draw::*setKind)())
{
    if (currentplayer == NULL) {
        setStatus("Kein Spieler");
        return;
    }
    if (currentplayer->side != color) {
        setStatus("Falsche Seite");
        return;
    }
    if (!(game->currentfield->*allowed)()) {
        setStatus("Kein gültiger Zug");
        return;
    }
    Chess::Draw move;
    (move.*setKind)();
    if (!tryMove(move))
        return;
    // Only the kind changes: a castling needs no squares.
    (currentplayer->draw.*setKind)();
    handOver();
}

bool MainFrame::tryMove(const Chess::Draw& move)
{
    Chess::Field* f;
    Chess::Draw* d;
    memmanager->lock();
    memmanager->allocCopy(game->currentfield, &f, &d);
    *d = move;
    f->doDraw(d);
    bool ok = checkNotInCheck(f);
    memmanager->free();
    memmanager->unlock();
    return ok;
}

bool MainFrame::checkNotInCheck(Chess::Field* f)
{
    ZW_ASSERT(currentplayer != NULL);
    if (f->isCheck(currentplayer->side)) {
        setStatus("Kein gültiger Zug da der König im Schach stehen würde");
        return false;
    }
    return true;
}

void MainFrame::handOver()
{
    // The box goes up over the board as it still stands; the step then
    // plays the move at once.
    drawMessage();
    currentplayer->setReady();
    setCurrentPlayer(NULL);
    Update();
}

// ---------------------------------------------------------------------------
// Game commands
// ---------------------------------------------------------------------------

bool MainFrame::isBusy() { return currentplayer == NULL && game->getGameState() == gsPlaying; }

// The message boxes are the library's generic ones: GTK's native message
// dialog leaves the default caption "Message" out of its title bar.
void MainFrame::showBusyBox()
{
    wxGenericMessageDialog box(NULL, utf8("Bitte warten Sie bis der aktuelle Zug beendet worden ist"),
                               wxMessageBoxCaptionStr, wxOK | wxCENTRE);
    box.ShowModal();
}

void MainFrame::OnNewGameWhite(wxCommandEvent&) { replaceGame(WHITE); }

void MainFrame::OnNewGameBlack(wxCommandEvent&) { replaceGame(BLACK); }

void MainFrame::replaceGame(int humanside)
{
    if (isBusy()) {
        showBusyBox();
        return;
    }
    delete game;
    startGame(humanside);
    // The board would otherwise go on showing the old game until something
    // else draws it.
    redraw();
}

void MainFrame::OnLevel1(wxCommandEvent&) { chooseLevel(1); }
void MainFrame::OnLevel2(wxCommandEvent&) { chooseLevel(2); }
void MainFrame::OnLevel3(wxCommandEvent&) { chooseLevel(3); }
void MainFrame::OnLevel4(wxCommandEvent&) { chooseLevel(4); }
void MainFrame::OnLevel5(wxCommandEvent&) { chooseLevel(5); }

void MainFrame::chooseLevel(int level)
{
    if (isBusy()) {
        // The menu has already moved its mark to the refused level: put it
        // back on the level in force.
        for (int i = 0; i < 5; ++i)
            if (LEVEL_DEPTHS[i] == maxdepth)
                markLevel(i + 1);
        showBusyBox();
        return;
    }
    markLevel(level);
    setLevel(level);
}

void MainFrame::markLevel(int level)
{
    for (int i = 0; i < 5; ++i)
        levelitems[i]->Check(i + 1 == level);
}

void MainFrame::setLevel(int level)
{
    if (level < 1 || level > 5)
        return;
    game->setMaxDepth(LEVEL_DEPTHS[level - 1]);
    maxdepth = LEVEL_DEPTHS[level - 1];
}

void MainFrame::OnInfo(wxCommandEvent&)
{
    wxGenericMessageDialog box(this, utf8(PROGRAM_NAME) + "\n" + utf8(AUTHOR_LINE), utf8("Info"), wxOK);
    box.ShowModal();
}

void MainFrame::OnQuit(wxCommandEvent&) { Close(true); }
