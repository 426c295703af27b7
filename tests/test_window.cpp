// The main window, driven on a real X server (the test runs under Xvfb):
// real pointer and button events through XTest, the board read back from
// the screen, status texts and message boxes read from the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/splash.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "Game.h"
#include "HumanPlayer.h"
#include "MainFrame.h"
#include "aiplayer.h"
#include "memmanager.h"
#include "testutil.h"

// Xlib last: its macros (None, Bool, Status, ...) would clash with the
// headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

const char* const WAIT_TEXT = "Bitte warten Sie bis der aktuelle Zug beendet worden ist";

wxString utf8(const char* text) { return wxString::FromUTF8(text); }

// --- event loop --------------------------------------------------------------

// Runs the event loop until cond holds; false when it still does not hold
// after timeoutMs.
bool waitFor(const std::function<bool()>& cond, long timeoutMs = 5000)
{
    wxStopWatch watch;
    while (!cond()) {
        if (watch.Time() > timeoutMs)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

// Lets the event loop run for a while, for events that may or may not come.
void settle(long ms)
{
    waitFor([] { return false; }, ms);
}

// --- screen read-back --------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
    int luminance() const { return (r * 30 + g * 59 + b * 11) / 100; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb WHITE_SQUARE{255, 255, 255};
const Rgb GREY_SQUARE{192, 192, 192};
const Rgb LIGHT_TINT{255, 128, 128};
const Rgb DARK_TINT{192, 96, 96};
const Rgb BLACK_LINE{0, 0, 0};

// The client area of a window as it stands on the screen.
class ClientPixels {
public:
    explicit ClientPixels(wxWindow* window)
    {
        Display* display = wxGetX11Display();
        XSync(display, 0);
        wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
        wxSize size = window->GetClientSize();
        image = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                          AllPlanes, ZPixmap);
    }
    ~ClientPixels()
    {
        if (image != nullptr)
            XDestroyImage(image);
    }
    ClientPixels(const ClientPixels&) = delete;
    ClientPixels& operator=(const ClientPixels&) = delete;

    bool ok() const { return image != nullptr; }

    Rgb at(int x, int y) const
    {
        unsigned long pixel = XGetPixel(image, x, y);
        return {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                channel(pixel, image->blue_mask)};
    }

    // For looking at the window by eye.
    void save(const wxString& path) const
    {
        wxImage copy(image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                Rgb c = at(x, y);
                copy.SetRGB(x, y, c.r, c.g, c.b);
            }
        copy.SaveFile(path, wxBITMAP_TYPE_PNG);
    }

private:
    static int channel(unsigned long pixel, unsigned long mask)
    {
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
    }

    XImage* image;
};

// --- squares ------------------------------------------------------------------

// Client pixel of the centre of a square given as "e2".
wxPoint centre(const char* square)
{
    Chess::Position p = testutil::square(square);
    return wxPoint(p.x * 32 + 16, p.y * 32 + 16);
}

bool isLightSquare(int x, int y) { return (x + y) % 2 == 0; }

Rgb squareColour(int x, int y, bool tinted)
{
    if (isLightSquare(x, y))
        return tinted ? LIGHT_TINT : WHITE_SQUARE;
    return tinted ? DARK_TINT : GREY_SQUARE;
}

// Pixels inside square (x, y), grid excluded, that are none of the square's
// own colours: those of a piece image.
std::vector<Rgb> imagePixels(const ClientPixels& px, int x, int y)
{
    std::vector<Rgb> found;
    for (int dy = 1; dy < 32; ++dy)
        for (int dx = 1; dx < 32; ++dx) {
            Rgb c = px.at(x * 32 + dx, y * 32 + dy);
            if (c != squareColour(x, y, false) && c != squareColour(x, y, true))
                found.push_back(c);
        }
    return found;
}

// A piece image covers a good part of its square.
bool showsPiece(const ClientPixels& px, int x, int y) { return imagePixels(px, x, y).size() > 40; }

// Every square shows a piece image exactly where the position has a figure.
void expectBoardShows(MainFrame* frame, const ClientPixels& px)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(showsPiece(px, x, y), frame->game->currentfield->getFigure(x, y) != NONE)
                << "square " << static_cast<char>('a' + x) << static_cast<char>('8' - y);
}

// The box over the board: its white inside (on a square that is grey on the
// bare board) and its black outline along the bottom edge.
bool showsMessageBox(const ClientPixels& px)
{
    if (px.at(200, 120) != WHITE_SQUARE)
        return false;
    for (int x = 31; x < 225; ++x)
        if (px.at(x, 129) != BLACK_LINE)
            return false;
    return true;
}

// Dark pixels in the box's first line: some text is written there.
int textPixels(const ClientPixels& px, int top)
{
    int count = 0;
    for (int y = top; y < top + 18; ++y)
        for (int x = 40; x < 220; ++x)
            if (px.at(x, y).luminance() < 100)
                ++count;
    return count;
}

// --- message boxes -------------------------------------------------------------

// Records every modal message box. Each is shown for real and closed with a
// real Enter key once it is on the screen.
class DialogSpy : public wxModalDialogHook, public wxTimer {
public:
    struct Box {
        wxString message;
        wxString title; // as the title bar shows it
        long style;
    };
    std::vector<Box> boxes;
    wxDialog* last = nullptr;

    DialogSpy() { Register(); }
    ~DialogSpy() override
    {
        Stop();
        Unregister();
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // The generic box passes through the hook twice, once as itself and
        // once as a dialog.
        if (dialog == last)
            return wxID_NONE;
        last = dialog;
        wxMessageDialogBase* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box != nullptr)
            boxes.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
        else
            boxes.push_back({"", "", 0});
        // The timer fires in the box's own modal loop.
        Start(100);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        Stop();
        last = nullptr;
    }
    // Gives the box the keyboard focus (other windows, such as a splash
    // screen, may hold it) and presses Enter; once the box has gone, the
    // timer has been stopped. Until it is on the screen, nothing is found.
    void Notify() override
    {
        if (system("timeout 2 xdotool search --onlyvisible --name '^(Message|Info)$' windowfocus key Return "
                   ">/dev/null 2>&1") != 0)
            Start(100);
    }
};

// --- the window under test ----------------------------------------------------

// A main window of its own on the screen, at the place where the program puts
// it, away from the splash screen in the middle of the screen.
class Window {
public:
    MainFrame* frame;
    int downs = 0;
    int ups = 0;
    wxPoint lastMotion;

    Window() : frame(new MainFrame("Zugwerk 1.0", wxPoint(100, 100), wxSize(450, 340)))
    {
        frame->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            ++downs;
            e.Skip();
        });
        frame->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            ++ups;
            e.Skip();
        });
        frame->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            lastMotion = e.GetPosition();
            e.Skip();
        });
        frame->Show(true);
        frame->Raise();
        EXPECT_TRUE(waitFor([this] { return boardDrawn(); })) << "the board was never drawn";
    }

    ~Window() { close(); }

    // Destroys the frame, as the toolkit does once it is closed.
    void close()
    {
        if (frame == nullptr)
            return;
        MainFrame* closing = frame;
        frame = nullptr;
        closing->Destroy();
        EXPECT_TRUE(waitFor([closing] { return wxTopLevelWindows.Find(closing) == nullptr; }));
    }

    bool boardDrawn()
    {
        ClientPixels px(frame);
        return px.ok() && px.at(16, 80) == WHITE_SQUARE && px.at(48, 80) == GREY_SQUARE &&
               px.at(32, 80) == BLACK_LINE;
    }

    wxString status() { return frame->GetStatusBar()->GetStatusText(0); }

    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // --- real pointer and button events ---
    void moveTo(const wxPoint& client)
    {
        wxPoint screen = frame->ClientToScreen(client);
        if (wxGetMousePosition() == screen)
            return;
        simulator.MouseMove(screen);
        EXPECT_TRUE(waitFor([&] { return lastMotion == client; })) << "no motion to " << client.x << "," << client.y;
    }
    void press()
    {
        int before = downs;
        simulator.MouseDown();
        EXPECT_TRUE(waitFor([&] { return downs > before; })) << "no button press arrived";
    }
    void release()
    {
        int before = ups;
        simulator.MouseUp();
        EXPECT_TRUE(waitFor([&] { return ups > before; })) << "no button release arrived";
    }
    void drag(const wxPoint& from, const wxPoint& to)
    {
        moveTo(from);
        press();
        moveTo(to);
        release();
    }
    void drag(const char* from, const char* to) { drag(centre(from), centre(to)); }

    // The pointer and the button wherever the pointer is, inside the window
    // or not: nothing waits for the window to see them, but a release that
    // reaches it is waited for a while.
    void moveAnywhere(const wxPoint& client)
    {
        wxPoint screen = frame->ClientToScreen(client);
        simulator.MouseMove(screen);
        EXPECT_TRUE(waitFor([&] { return wxGetMousePosition() == screen; })) << "the pointer did not move";
        settle(50);
    }
    void pressAnywhere()
    {
        simulator.MouseDown();
        settle(100);
    }
    void releaseAnywhere()
    {
        int before = ups;
        simulator.MouseUp();
        waitFor([&] { return ups > before; }, 300);
        settle(50);
    }

    // --- game state ---
    bool awaitsHuman() { return frame->currentplayer != NULL; }
    Chess::AIPlayer* computer()
    {
        auto* black = dynamic_cast<Chess::AIPlayer*>(frame->game->getBlackPlayer());
        return black != nullptr ? black : dynamic_cast<Chess::AIPlayer*>(frame->game->getWhitePlayer());
    }

    // Puts the game (and the computer's own copy of it) into a position.
    void setPosition(std::initializer_list<testutil::Piece> pieces, int toMove, bool blackShort = false,
                     bool whiteLong = false)
    {
        testutil::setup(*frame->game->currentfield, pieces, toMove, blackShort, whiteLong);
        testutil::setup(computer()->field, pieces, toMove, blackShort, whiteLong);
        frame->redraw();
    }

    // A new game as Black at the lowest level, up to the human's first move.
    void newGameAsBlack()
    {
        command(ID_LEVEL1);
        command(ID_NEW_GAME_BLACK);
        EXPECT_TRUE(waitFor([this] { return awaitsHuman(); }, 10000)) << "the computer made no first move";
    }

    // Saves what the window shows when ZUGWERK_SCREENSHOTS names a folder.
    void screenshot(const char* name)
    {
        wxString folder;
        if (wxGetEnv("ZUGWERK_SCREENSHOTS", &folder))
            ClientPixels(frame).save(folder + "/" + name + ".png");
    }

private:
    wxUIActionSimulator simulator;
};

// The position of the game as the board and the side to move.
struct Snapshot {
    unsigned short board[8][8];
    int toMove;
    explicit Snapshot(Chess::Field* f) : toMove(f->getCurrentColor())
    {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                board[x][y] = f->getFigure(x, y);
    }
    bool operator==(const Snapshot& o) const
    {
        return toMove == o.toMove && memcmp(board, o.board, sizeof board) == 0;
    }
};

// Figure ids of the test positions.
const int BK = BLACK + KING, BR = BLACK + ROOK1, BP_G = BLACK + 14, BP_H = BLACK + 15;
const int WK = WHITE + KING, WQ = WHITE + QUEEN, WB = WHITE + BISHOP1, WR = WHITE + ROOK1, WP_A = WHITE + 8,
          WP_E = WHITE + 12, WP_G = WHITE + 14, WP_H = WHITE + 15;

// ==============================================================================

// The window that the application's start-up built.
TEST(StartUp, ApplicationBuildsPoolAndWindow)
{
    MainFrame* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(memmanager, nullptr);
    EXPECT_EQ(memmanager->getAmount(), 1000);
    EXPECT_EQ(wxTheApp->GetAppName(), "Zugwerk 1.0");
    EXPECT_EQ(frame->GetTitle(), "Zugwerk 1.0");
    EXPECT_TRUE(frame->IsShown());

    // The splash screen comes up with the window and goes after 3 s.
    wxSplashScreen* splash = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxSplashScreen*>(w) != nullptr)
            splash = dynamic_cast<wxSplashScreen*>(w);
    ASSERT_NE(splash, nullptr) << "no splash screen";
    EXPECT_EQ(splash->GetTimeout(), 3000);
    EXPECT_EQ(splash->GetSplashStyle(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT);
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(splash->GetSplashWindow()->GetBitmap().GetSize(), wxSize(250, 334));

    // 257 by 257 for the board; GTK makes no window narrower than its menu
    // bar, so the width may be that of the menu titles.
    wxSize client = frame->GetClientSize();
    EXPECT_EQ(client.y, 257);
    EXPECT_GE(client.x, 257);
    EXPECT_LE(client.x, std::max(257, frame->GetMenuBar()->GetSize().x)) << client.x;
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxCLOSE_BOX) && frame->HasFlag(wxMINIMIZE_BOX) && frame->HasFlag(wxCAPTION));
    EXPECT_TRUE(frame->GetIcon().IsOk());

    // Menus, in order, with their items.
    struct Item {
        int menu;
        int id;
        const char* label;
    };
    const char* menus[] = {"Datei", "Rochade", "Schwierigkeit", "Hilfe"};
    const Item items[] = {{0, 101, "Neue Partie als Schwarz"}, {0, 100, "Neue Partie als Weiß"},
                          {0, 6000, "Beenden"},                {1, 102, "Große Rochade (weiß)"},
                          {1, 103, "Kleine Rochade (schwarz)"}, {2, 105, "Stufe 1"},
                          {2, 106, "Stufe 2"},                 {2, 107, "Stufe 3"},
                          {2, 108, "Stufe 4"},                 {2, 109, "Stufe 5"},
                          {3, 104, "Info"}};
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i), utf8(menus[i]));
    for (const Item& item : items) {
        wxMenuItem* found = bar->GetMenu(item.menu)->FindItem(item.id);
        ASSERT_NE(found, nullptr) << item.id;
        EXPECT_EQ(found->GetItemLabelText(), utf8(item.label));
        EXPECT_EQ(found->GetKind(), item.menu == 2 ? wxITEM_RADIO : wxITEM_NORMAL);
        if (item.menu == 2) {
            EXPECT_EQ(found->IsChecked(), item.id == 109) << item.label;
        }
    }
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 4u) << "with one separator";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->levelitems[i]->GetId(), 105 + i);

    // Status bar, game, timer.
    ASSERT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), utf8("Weiß ist am Zug"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "");
    EXPECT_EQ(frame->currentplayer, frame->game->getWhitePlayer());
    EXPECT_NE(dynamic_cast<Chess::AIPlayer*>(frame->game->getBlackPlayer()), nullptr);
    EXPECT_EQ(frame->maxdepth, 15);
    EXPECT_EQ(frame->hoverfigure, NONE);
    EXPECT_TRUE(frame->timer.IsRunning());
    EXPECT_EQ(frame->timer.GetInterval(), 200);
    EXPECT_FALSE(frame->timer.IsOneShot());

    // The piece images with their transparent backgrounds, and the splash.
    wxBitmap* pieces[] = {frame->blackking, frame->blackqueen, frame->blackknight, frame->blackrook,
                          frame->blackbishop, frame->blackpawn, frame->whiteking, frame->whitequeen,
                          frame->whiteknight, frame->whiterook, frame->whitebishop, frame->whitepawn};
    for (wxBitmap* piece : pieces) {
        ASSERT_TRUE(piece != nullptr && piece->IsOk());
        EXPECT_EQ(piece->GetSize(), wxSize(32, 32));
        EXPECT_NE(piece->GetMask(), nullptr);
    }
    EXPECT_EQ(frame->splash->GetSize(), wxSize(250, 334));

    frame->Destroy();
    EXPECT_TRUE(waitFor([frame] { return wxTopLevelWindows.Find(frame) == nullptr; }));
}

TEST(BoardView, PixelToFieldTruncatesTowardZero)
{
    struct Case {
        int px, py, fx, fy;
    };
    const Case cases[] = {{0, 0, 0, 0}, {31, 31, 0, 0}, {32, 255, 1, 7}, {256, 10, 8, 0}, {-1, 5, 0, 0}};
    Window w;
    for (const Case& c : cases) {
        int fx = -99, fy = -99;
        w.frame->pixelToField(c.px, c.py, &fx, &fy);
        EXPECT_EQ(fx, c.fx) << c.px << "," << c.py;
        EXPECT_EQ(fy, c.fy) << c.px << "," << c.py;
    }
}

TEST(BoardView, FirstPaintShowsTheStartPosition)
{
    Window w;
    ClientPixels px(w.frame);
    w.screenshot("start");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (y >= 2 && y <= 5) {
                EXPECT_EQ(px.at(x * 32 + 16, y * 32 + 16), squareColour(x, y, false)) << x << "," << y;
            }
            // The one-pixel grid and the closing outline.
            EXPECT_EQ(px.at(x * 32, y * 32 + 16), BLACK_LINE);
            EXPECT_EQ(px.at(256, y * 32 + 16), BLACK_LINE);
            EXPECT_EQ(px.at(x * 32 + 16, 256), BLACK_LINE);
        }
    expectBoardShows(w.frame, px);
    EXPECT_FALSE(showsMessageBox(px));

    // White pieces are light, black ones dark: the white rook on the grey
    // square a1 and the black rook on the white square a8.
    int light = 0, dark = 0;
    for (const Rgb& c : imagePixels(px, 0, 7))
        light += c.luminance() > 200;
    for (const Rgb& c : imagePixels(px, 0, 0))
        dark += c.luminance() < 80;
    EXPECT_GT(light, 40);
    EXPECT_GT(dark, 40);
}

// The squares that the figure under the pointer reaches are tinted.
TEST(BoardView, PointerTintsTheSquaresTheFigureReaches)
{
    struct Case {
        const char* name;
        wxPoint pointer;
        std::vector<const char*> tinted;
    };
    const Case cases[] = {
        {"white knight b1", centre("b1"), {"a3", "c3"}},
        {"white pawn e2", centre("e2"), {"e3", "e4"}},
        {"the computer's pawn e7", centre("e7"), {"e6", "e5"}},
        {"empty square", centre("d5"), {}},
        {"right of the board", wxPoint(256, 100), {}},
    };
    Window w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.moveTo(c.pointer);
        ClientPixels px(w.frame);
        for (int y = 2; y <= 5; ++y)
            for (int x = 0; x < 8; ++x) {
                bool tinted = false;
                for (const char* square : c.tinted)
                    tinted |= testutil::square(square).x == x && testutil::square(square).y == y;
                EXPECT_EQ(px.at(x * 32 + 16, y * 32 + 16), squareColour(x, y, tinted)) << x << "," << y;
            }
    }
}

// The whole road of a move: the person drags e2-e4, the waiting box comes
// up, and the computer's answer arrives through the timer.
TEST(HumanMoves, DragE2E4AndTheComputerAnswers)
{
    Window w;
    w.command(ID_LEVEL1);
    w.moveTo(centre("e2"));
    w.press();
    // While the button is held the tint stays with the pawn.
    w.moveTo(centre("b1"));
    {
        ClientPixels px(w.frame);
        EXPECT_EQ(px.at(centre("e3").x, centre("e3").y), DARK_TINT);
        EXPECT_EQ(px.at(centre("a3").x, centre("a3").y), GREY_SQUARE);
    }
    // Without ticks the computer's answer can't be played while we look.
    w.frame->timer.Stop();
    w.moveTo(centre("e4"));
    w.release();
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    EXPECT_EQ(w.frame->currentplayer, nullptr);
    {
        ClientPixels px(w.frame);
        w.screenshot("thinking");
        EXPECT_TRUE(showsMessageBox(px));
        EXPECT_GT(textPixels(px, 40), 30) << "first line of the waiting box";
        EXPECT_GT(textPixels(px, 70), 30) << "second line of the waiting box";
        EXPECT_TRUE(showsPiece(px, 4, 4)) << "white pawn on e4";
        EXPECT_FALSE(showsPiece(px, 4, 6)) << "e2 is empty";
    }
    w.frame->timer.Start(200);
    ASSERT_TRUE(waitFor([&] { return w.awaitsHuman(); }, 10000)) << "the computer did not answer";
    EXPECT_EQ(w.status(), utf8("Weiß ist am Zug"));
    EXPECT_EQ(w.frame->currentplayer, w.frame->game->getWhitePlayer());
    ClientPixels px(w.frame);
    w.screenshot("answered");
    EXPECT_FALSE(showsMessageBox(px));
    expectBoardShows(w.frame, px);
}

// Every refusal of a move or castling, with its text; nothing else changes.
TEST(HumanMoves, RefusalsAnswerInTheStatusBar)
{
    enum Action { DRAG, RELEASE_ONLY, COMMAND };
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        Action action;
        wxPoint from, to; // DRAG: press and release; RELEASE_ONLY: release
        int command;
        const char* expected; // NULL: the status text stays
    };
    auto start = [](Window&) {};
    auto asBlack = [](Window& w) { w.newGameAsBlack(); };
    auto computerThinks = [](Window& w) { w.command(ID_NEW_GAME_BLACK); };
    auto pinnedBishop = [](Window& w) {
        w.setPosition({{WK, "e1"}, {WB, "e2"}, {BR, "e8"}, {BK, "a8"}}, WHITE);
    };
    auto attackedSquare = [](Window& w) { w.setPosition({{WK, "e1"}, {BR, "d8"}, {BK, "a8"}}, WHITE); };
    auto inCheck = [](Window& w) {
        w.setPosition({{WK, "e1"}, {WP_A, "a2"}, {BR, "e8"}, {BK, "a8"}}, WHITE);
    };
    auto longCastlingAttacked = [](Window& w) {
        w.setPosition({{WK, "e1"}, {WR, "a1"}, {BR, "d8"}, {BK, "h8"}}, WHITE, false, true);
    };
    auto longCastlingLost = [](Window& w) { w.setPosition({{WK, "e1"}, {WR, "a1"}, {BK, "h8"}}, WHITE); };
    auto whiteHasMated = [](Window& w) {
        w.setPosition({{WK, "g1"}, {WR, "a1"}, {BK, "h8"}, {BP_G, "g7"}, {BP_H, "h7"}}, WHITE);
        w.drag("a1", "a8");
    };
    const wxPoint offBoard(256, 100), offBoard2(256, 200);
    const Case cases[] = {
        {"press off the board", start, DRAG, offBoard, centre("e4"), 0, "Ungültige Startposition"},
        {"press and release off the board", start, DRAG, offBoard, offBoard2, 0, "Ungültige Startposition"},
        {"release without a press", start, RELEASE_ONLY, {}, centre("e4"), 0, "Ungültige Startposition"},
        {"release off the board", start, DRAG, centre("e2"), offBoard2, 0, "Ungültige Endposition"},
        {"same square", start, DRAG, centre("e2"), centre("e2") + wxPoint(8, 8), 0, "Keine Bewegung"},
        {"the computer's figure", start, DRAG, centre("e7"), centre("e5"), 0, "Falsche Seite"},
        {"empty square as White", start, DRAG, centre("e4"), centre("e5"), 0, "Falsche Seite"},
        {"out of reach", start, DRAG, centre("e2"), centre("e5"), 0, "Kein gültiger Zug"},
        {"empty square as Black", asBlack, DRAG, centre("d5"), centre("d6"), 0, "Kein gültiger Zug"},
        {"pinned bishop", pinnedBishop, DRAG, centre("e2"), centre("d3"), 0,
         "Kein gültiger Zug da der König im Schach stehen würde"},
        {"king onto an attacked square", attackedSquare, DRAG, centre("e1"), centre("d1"), 0,
         "Kein gültiger Zug da der König im Schach stehen würde"},
        {"check not answered", inCheck, DRAG, centre("a2"), centre("a3"), 0,
         "Kein gültiger Zug da der König im Schach stehen würde"},
        {"short castling of the other side", start, COMMAND, {}, {}, ID_BLACK_SHORT_CASTLING, "Falsche Seite"},
        {"long castling as Black", asBlack, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING, "Falsche Seite"},
        {"long castling blocked", start, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING, "Kein gültiger Zug"},
        {"long castling through check", longCastlingAttacked, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING,
         "Kein gültiger Zug"},
        {"long castling after the right is lost", longCastlingLost, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING,
         "Kein gültiger Zug"},
        {"castling while the computer thinks", computerThinks, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING,
         "Kein Spieler"},
        {"castling after the game", whiteHasMated, COMMAND, {}, {}, ID_WHITE_LONG_CASTLING, "Kein Spieler"},
        {"release while the computer thinks", computerThinks, DRAG, centre("e2"), centre("e4"), 0, nullptr},
        {"release after the game", whiteHasMated, DRAG, centre("g1"), centre("f1"), 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.setup(w);
        Snapshot before(w.frame->game->currentfield);
        Chess::HumanPlayer* awaited = w.frame->currentplayer;
        wxString statusBefore = w.status();
        switch (c.action) {
        case DRAG:
            w.drag(c.from, c.to);
            break;
        case RELEASE_ONLY: {
            wxMouseEvent release(wxEVT_LEFT_UP);
            release.SetPosition(c.to);
            w.frame->ProcessWindowEvent(release);
            break;
        }
        case COMMAND:
            w.command(c.command);
            break;
        }
        EXPECT_EQ(w.status(), c.expected != nullptr ? utf8(c.expected) : statusBefore);
        EXPECT_TRUE(Snapshot(w.frame->game->currentfield) == before) << "the position changed";
        EXPECT_EQ(w.frame->currentplayer, awaited);
        if (awaited != nullptr) {
            EXPECT_EQ(memmanager->getCurrent(), 0) << "the trial's pool entry was not given back";
            EXPECT_FALSE(awaited->ready);
        }
    }
}

// A release outside the window is ignored: the button counts as held, the
// tint stays frozen, and the next release inside the window plays the move
// from the square of the press.
TEST(HumanMoves, ReleaseOutsideTheWindowIsIgnored)
{
    Window w;
    Snapshot before(w.frame->game->currentfield);
    wxString statusBefore = w.status();
    const wxPoint outside(-6, centre("a3").y); // just left of the frame, by a3
    w.moveTo(centre("a2"));
    w.press();
    w.moveAnywhere(outside);
    w.releaseAnywhere();
    EXPECT_TRUE(w.frame->dragging);
    EXPECT_TRUE(Snapshot(w.frame->game->currentfield) == before) << "a move was played";
    EXPECT_EQ(w.status(), statusBefore);
    EXPECT_EQ(w.frame->currentplayer, w.frame->game->getWhitePlayer());

    // Back over the knight on g1 with the button up: the tint stays with
    // the pawn.
    w.moveTo(centre("g1"));
    {
        ClientPixels px(w.frame);
        EXPECT_EQ(px.at(centre("a3").x, centre("a3").y), DARK_TINT);
        EXPECT_EQ(px.at(centre("a4").x, centre("a4").y), LIGHT_TINT);
        EXPECT_EQ(px.at(centre("f3").x, centre("f3").y), WHITE_SQUARE);
        EXPECT_EQ(px.at(centre("h3").x, centre("h3").y), WHITE_SQUARE);
    }

    // A press outside and a release on a3: the pawn goes from a2.
    w.moveAnywhere(outside);
    w.pressAnywhere();
    w.moveTo(centre("a3"));
    w.release();
    EXPECT_FALSE(w.frame->dragging);
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    EXPECT_EQ(w.frame->game->currentfield->getFigure(0, 5), WP_A);
    EXPECT_EQ(w.frame->game->currentfield->getFigure(0, 6), NONE);
}

// A release that comes without a press in the window starts from the square
// of the last press in it.
TEST(HumanMoves, ReleaseWithoutAPressStartsFromTheLastPress)
{
    Window w;
    w.drag("e2", "e2");
    EXPECT_EQ(w.status(), "Keine Bewegung");
    int downs = w.downs;
    w.moveAnywhere(wxPoint(-6, 100));
    w.pressAnywhere();
    w.moveTo(centre("e4"));
    w.release();
    EXPECT_EQ(w.downs, downs) << "the press outside reached the window";
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    EXPECT_EQ(w.frame->game->currentfield->getFigure(4, 4), WP_E);
}

// A pawn dragged onto the last row is accepted and becomes a queen.
TEST(HumanMoves, PawnOnTheLastRowBecomesAQueen)
{
    Window w;
    w.setPosition({{WK, "e1"}, {WP_A, "a7"}, {BK, "h5"}}, WHITE);
    w.frame->timer.Stop(); // the board stays as the move left it
    w.drag("a7", "a8");
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    Chess::Field* f = w.frame->game->currentfield;
    EXPECT_EQ(f->getFigure(0, 0), WP_A);
    EXPECT_EQ(f->getMoveType(0, 0), QUEEN_MOVE);
    EXPECT_EQ(f->getFigure(0, 1), NONE);

    // a8 shows the queen's image on its light square.
    wxBitmap expected(32, 32);
    {
        wxMemoryDC dc(expected);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(*w.frame->whitequeen, 0, 0, true);
    }
    wxImage queen = expected.ConvertToImage();
    ClientPixels px(w.frame);
    int differ = 0;
    for (int y = 1; y < 30; ++y)
        for (int x = 1; x < 30; ++x)
            differ += px.at(x, y) != Rgb{queen.GetRed(x, y), queen.GetGreen(x, y), queen.GetBlue(x, y)};
    EXPECT_EQ(differ, 0);
}

TEST(HumanMoves, LongCastlingFromTheMenu)
{
    Window w;
    w.setPosition({{WK, "e1"}, {WR, "a1"}, {BK, "e8"}, {BP_H, "h7"}}, WHITE, false, true);
    w.command(ID_LEVEL1);
    w.command(ID_WHITE_LONG_CASTLING);
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    Chess::Field* f = w.frame->game->currentfield;
    EXPECT_EQ(f->getFigure(2, 7), WK);
    EXPECT_EQ(f->getFigure(3, 7), WR);
    EXPECT_TRUE(waitFor([&] { return w.awaitsHuman(); }, 10000)) << "the computer did not answer";
}

// A move that ends the game: the result in the status bar and in the box.
TEST(HumanMoves, GameEndShowsTheResult)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        const char *from, *to;
        int state;
        const char* text;
    };
    const Case cases[] = {
        {"White mates",
         [](Window& w) {
             w.setPosition({{WK, "g1"}, {WR, "a1"}, {BK, "h8"}, {BP_G, "g7"}, {BP_H, "h7"}}, WHITE);
         },
         "a1", "a8", gsWhiteWon, "Weiß hat gewonnen"},
        {"Black mates",
         [](Window& w) {
             w.newGameAsBlack();
             w.setPosition({{BK, "g8"}, {BR, "a8"}, {WK, "h1"}, {WP_G, "g2"}, {WP_H, "h2"}}, BLACK);
         },
         "a8", "a1", gsBlackWon, "Schwarz hat gewonnen"},
        {"stalemate", [](Window& w) { w.setPosition({{WK, "f7"}, {WQ, "g5"}, {BK, "h8"}}, WHITE); }, "g5",
         "g6", gsDrawn, "Remis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.setup(w);
        w.drag(c.from, c.to);
        EXPECT_EQ(w.frame->game->getGameState(), c.state);
        EXPECT_EQ(w.status(), utf8(c.text));
        EXPECT_EQ(w.frame->currentplayer, nullptr);
        settle(300); // a tick draws the box again
        ClientPixels px(w.frame);
        w.screenshot(c.name);
        EXPECT_TRUE(showsMessageBox(px));
        EXPECT_GT(textPixels(px, 40), 30);
        EXPECT_EQ(textPixels(px, 70), 0) << "the result has one line";
    }
}

// The human player on its own: it hands an accepted move over once,
// registers itself with the window when its turn starts, and ignores the
// moves played and a new game.
TEST(HumanPlayer, HandsItsMoveOverOnceAndRegistersOnItsTurn)
{
    Window w;
    Chess::HumanPlayer* awaited = w.frame->currentplayer;
    Snapshot position(w.frame->game->currentfield);
    Chess::HumanPlayer player(w.frame, BLACK);
    EXPECT_EQ(player.side, BLACK);
    EXPECT_EQ(player.frame, w.frame);
    EXPECT_FALSE(player.ready);
    EXPECT_EQ(player.getDraw(), nullptr);

    player.draw.set(4, 1, 4, 3);
    player.setReady();
    EXPECT_EQ(player.getDraw(), &player.draw);
    EXPECT_FALSE(player.ready);
    EXPECT_EQ(player.getDraw(), nullptr);

    player.setReady();
    Chess::Draw played;
    played.set(0, 6, 0, 5);
    player.doDraw(&played);
    player.newGame();
    EXPECT_TRUE(player.ready);
    EXPECT_EQ(player.side, BLACK);
    EXPECT_EQ(player.frame, w.frame);
    EXPECT_EQ(testutil::moveName(player.draw), "e7-e5");
    EXPECT_EQ(testutil::moveName(played), "a2-a3");
    EXPECT_EQ(w.frame->currentplayer, awaited);
    EXPECT_TRUE(Snapshot(w.frame->game->currentfield) == position);

    EXPECT_EQ(player.startTurn(), 0);
    EXPECT_FALSE(player.ready);
    EXPECT_EQ(w.frame->currentplayer, &player);
    EXPECT_EQ(player.getDraw(), nullptr);
    w.frame->setCurrentPlayer(awaited);
}

TEST(GameCommands, LevelsSetTheDepthLimit)
{
    struct Case {
        int id;
        int depth;
    };
    const Case cases[] = {{ID_LEVEL1, 3}, {ID_LEVEL2, 4}, {ID_LEVEL3, 5}, {ID_LEVEL4, 6}, {ID_LEVEL5, 15}, {ID_LEVEL2, 4}};
    Window w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        w.command(c.id);
        EXPECT_EQ(w.frame->maxdepth, c.depth);
        EXPECT_EQ(w.computer()->maxdepth, c.depth);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.frame->levelitems[i]->IsChecked(), ID_LEVEL1 + i == c.id) << "Stufe " << i + 1;
    }
    // A new game keeps the level and its check mark.
    w.command(ID_NEW_GAME_WHITE);
    EXPECT_EQ(w.computer()->maxdepth, 4);
    EXPECT_TRUE(w.frame->levelitems[1]->IsChecked());
}

TEST(GameCommands, NewGames)
{
    Window w;
    w.command(ID_LEVEL1);
    w.drag("d2", "d4");
    ASSERT_TRUE(waitFor([&] { return w.awaitsHuman(); }, 10000));
    Chess::Game* old = w.frame->game;

    // As Black: the computer opens, and the window is busy until it has.
    w.command(ID_NEW_GAME_BLACK);
    EXPECT_NE(w.frame->game, old);
    EXPECT_EQ(w.status(), utf8("Weiß ist am Zug"));
    EXPECT_EQ(w.frame->currentplayer, nullptr);
    ASSERT_TRUE(waitFor([&] { return w.awaitsHuman(); }, 10000)) << "the computer made no first move";
    EXPECT_EQ(w.frame->currentplayer, w.frame->game->getBlackPlayer());
    EXPECT_EQ(w.frame->currentplayer->side, BLACK);
    EXPECT_EQ(w.status(), "Schwarz ist am Zug");
    EXPECT_EQ(w.frame->game->getMoveCount(), 1);
    ClientPixels px(w.frame);
    EXPECT_FALSE(showsMessageBox(px));
    expectBoardShows(w.frame, px);

    // As White, accepted while the human is to move; the board shows the
    // new game at once.
    w.command(ID_NEW_GAME_WHITE);
    EXPECT_EQ(w.status(), utf8("Weiß ist am Zug"));
    EXPECT_EQ(w.frame->currentplayer, w.frame->game->getWhitePlayer());
    EXPECT_EQ(w.frame->game->getMoveCount(), 0);
    ClientPixels fresh(w.frame);
    expectBoardShows(w.frame, fresh);
}

// While the computer thinks, the level and new-game commands only show the
// busy box; the about box and quitting still work.
TEST(GameCommands, BusyWhileTheComputerThinks)
{
    Window w;
    DialogSpy spy;
    // At level 5 the computer thinks for seconds; should it have found its
    // move all the same, the next game lets it think again.
    auto computerThinks = [&] {
        if (w.awaitsHuman())
            w.command(ID_NEW_GAME_BLACK);
        return w.frame->currentplayer == nullptr && w.frame->game->getGameState() == gsPlaying;
    };
    const int commands[] = {ID_NEW_GAME_WHITE, ID_NEW_GAME_BLACK, ID_LEVEL1, ID_LEVEL2, ID_LEVEL3, ID_LEVEL4};
    for (int id : commands) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(computerThinks());
        Chess::Game* game = w.frame->game;
        if (id >= ID_LEVEL1)
            w.frame->levelitems[id - ID_LEVEL1]->Check(true); // as the menu does before the command
        spy.boxes.clear();
        w.command(id);
        ASSERT_EQ(spy.boxes.size(), 1u);
        EXPECT_EQ(spy.boxes[0].message, utf8(WAIT_TEXT));
        EXPECT_EQ(spy.boxes[0].title, "Message");
        EXPECT_EQ(spy.boxes[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
        EXPECT_EQ(w.frame->game, game);
        EXPECT_EQ(w.frame->maxdepth, 15);
        EXPECT_EQ(w.computer()->maxdepth, 15);
        EXPECT_TRUE(w.frame->levelitems[4]->IsChecked()) << "the mark is back on the level in force";
    }

    ASSERT_TRUE(computerThinks());
    spy.boxes.clear();
    w.command(ID_INFO);
    ASSERT_EQ(spy.boxes.size(), 1u);
    EXPECT_EQ(spy.boxes[0].title, "Info");
    EXPECT_TRUE(spy.boxes[0].message.StartsWith("Zugwerk 1.0\n"));
    EXPECT_EQ(spy.boxes[0].style & wxOK, wxOK);

    // Quitting stops the search; the window is gone within a second.
    ASSERT_TRUE(computerThinks());
    MainFrame* frame = w.frame;
    w.frame = nullptr;
    wxStopWatch watch;
    wxCommandEvent quit(wxEVT_MENU, ID_QUIT);
    frame->ProcessWindowEvent(quit);
    EXPECT_TRUE(waitFor([frame] { return wxTopLevelWindows.Find(frame) == nullptr; }, 3000));
    EXPECT_LT(watch.Time(), 1000);
}

// --- the real program -----------------------------------------------------------

std::string output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    if (pipe != nullptr)
        pclose(pipe);
    return text;
}

// The program started on this test's display, its standard output going to
// a file; killed if the test leaves it running.
class Program {
public:
    pid_t pid = 0;
    int status = 0;
    std::string outputFile;

    Program()
    {
        char name[] = "/tmp/zugwerk-stdout-XXXXXX";
        int fd = mkstemp(name);
        outputFile = name;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, 1);
        const char* argv[] = {ZUGWERK_PROGRAM, nullptr};
        if (posix_spawn(&pid, ZUGWERK_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fd);
    }
    ~Program()
    {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        unlink(outputFile.c_str());
    }

    bool running() { return pid != 0 && waitpid(pid, &status, WNOHANG) == 0; }

    // The id of its visible window named "Zugwerk 1.0", the last one found.
    std::string window()
    {
        std::string id = output("timeout 10 xdotool search --sync --onlyvisible --pid " + std::to_string(pid) +
                                " --name '^Zugwerk 1.0$' | tail -1");
        id.erase(id.find_last_not_of("\n") + 1);
        return id;
    }

    // Keys typed into the given window.
    bool type(const std::string& window, const char* keys)
    {
        return system(("xdotool windowfocus " + window + " key --delay 80 " + keys).c_str()) == 0;
    }

    std::vector<std::string> lines()
    {
        std::vector<std::string> found;
        std::string text = output("cat " + outputFile);
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            found.push_back(text.substr(at, end - at));
        return found;
    }
};

// Quitting the program while the computer thinks ends it as soon as the
// search has stopped.
TEST(Program, QuitWhileTheComputerThinksEndsWithinASecond)
{
    Program program;
    ASSERT_NE(program.pid, 0);
    // The splash screen, which carries the program's name as well, closes
    // after three seconds; the program ends only once its last window is
    // gone. Meanwhile the windows of this process go too.
    ASSERT_FALSE(program.window().empty()) << "the program's windows did not appear";
    settle(3300);
    std::string window = program.window();
    ASSERT_FALSE(window.empty()) << "the program's window is gone";

    // "Datei" / "Neue Partie als Schwarz": the computer opens at level 5.
    ASSERT_TRUE(program.type(window, "F10 Down Return"));
    settle(500);
    ASSERT_TRUE(program.running()) << "the program ended early";
    // "Datei" / "Beenden".
    ASSERT_TRUE(program.type(window, "F10 Down Down Down Return"));
    wxStopWatch watch;
    while (program.running() && watch.Time() < 5000)
        wxMilliSleep(10);
    ASSERT_FALSE(program.running()) << "the program did not end";
    EXPECT_LT(watch.Time(), 1000);
    EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);

    // Standard output opens with the pool's line and the banner; then the
    // computer's search began.
    std::vector<std::string> lines = program.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Memorymanager mit 1000 Einträgen erzeugt. ");
    EXPECT_EQ(lines[1].rfind("Zugwerk 1.0", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "maxdepth = 15");
}

// --- invariants -------------------------------------------------------------------

TEST(WindowDeathTest, ReleaseWhenTheAwaitedPlayerIsNotToMove)
{
    EXPECT_DEATH(
        {
            Window w;
            w.frame->game->currentfield->CurrentColor = BLACK;
            wxMouseEvent release(wxEVT_LEFT_UP);
            release.SetPosition(centre("e4"));
            w.frame->ProcessWindowEvent(release);
        },
        "currentplayer->side == game->currentfield->getCurrentColor\\(\\)");
}

TEST(WindowDeathTest, OwnKingTestWithoutAnAwaitedPlayer)
{
    EXPECT_DEATH(
        {
            Window w;
            w.frame->currentplayer = NULL;
            w.frame->checkNotInCheck(w.frame->game->currentfield);
        },
        "currentplayer != NULL");
}

// wxWidgets' own assertions fail the running test instead of opening a box.
void failOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE() << "wxWidgets assertion " << cond << " in " << func << " (" << file << ":" << line
                  << "): " << msg;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The application of the program: its start-up builds the pool and the
    // first window; the tests then run inside an active event loop.
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "The window tests need an X display.\n");
        return 1;
    }
    wxSetAssertHandler(failOnToolkitAssert);
    // Log messages go to standard error, never into a modal box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    if (!wxTheApp->CallOnInit())
        return 1;
    int result;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        waitFor([] { return wxTopLevelWindows.empty(); }, 5000);
    }
    wxEntryCleanup();
    return result;
}
