/* Screen-pixel timing for the window benchmarks under Xvfb: what a person would see,
 * read back from the X server, the same way for every terminal compared.
 *
 *   xpixels first-paint [--getimage] TIMEOUT CMD [ARG...]
 *     starts CMD and prints the seconds until the screen shows a blue band (at least
 *     3000 pixels whose blue stands far above red and green: the benchmark host's first
 *     screen starts with a full blue row), looking every 2 ms at the whole screen copied
 *     into a shared memory segment; --getimage: by XGetImage, the earlier way.
 *   xpixels wait-blue TIMEOUT
 *     waits until the screen shows such a band.
 *   xpixels latency [--getimage] [--poll busy|yield|USEC] PRESSES
 *     PRESSES times: presses and releases the key 'x' through XTest, then reads the
 *     screen back until the echo's blue cell shows (at least 20 blue pixels more than
 *     before the press); prints each latency in milliseconds, one a line, then
 *     "median MS". The host echoes each key on a blue background, so a blinking caret
 *     never counts. One press first, not counted, finds the rows where the echo shows;
 *     each look then copies only those rows into a shared memory segment (MIT-SHM), so
 *     that the tool adds little to the time it measures and leaves the processor to the
 *     terminal. --poll: between looks spin (busy, the default), yield the processor, or
 *     sleep USEC microseconds. --getimage: the earlier way, for comparing with old
 *     figures: XGetImage of the 160 rows from the top of the blue band down, no first
 *     press, busy looks.
 *   xpixels reference
 *     a window of its own with the blue band, which fills a blue cell on each key press
 *     at once (no network, no terminal): what latency measures of it is the tool's own
 *     floor.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sched.h>
#include <string.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Sleep(double seconds) {
  struct timespec t = {(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  nanosleep(&t, NULL);
}

static int Bluish(unsigned long pixel) {
  const int red = (int)((pixel >> 16) & 0xFF), green = (int)((pixel >> 8) & 0xFF), blue = (int)(pixel & 0xFF);
  return blue >= 100 && blue - red >= 60 && blue - green >= 60;
}

// Blue pixels of the image's row, its first w.
static int RowBlue(XImage* image, int row, int w) {
  int blue = 0;
  if (image->bits_per_pixel == 32) {
    const unsigned int* pixels = (const unsigned int*)(image->data + (size_t)row * (size_t)image->bytes_per_line);
    for (int col = 0; col < w; ++col) blue += Bluish(pixels[col]);
  } else {
    for (int col = 0; col < w; ++col) blue += Bluish(XGetPixel(image, col, row));
  }
  return blue;
}

// Blue pixels of the image's first w x h pixels, counted up to limit.
static int CountImage(XImage* image, int w, int h, int limit) {
  int blue = 0;
  for (int row = 0; row < h && blue < limit; ++row) blue += RowBlue(image, row, w);
  return blue;
}

// Blue pixels of the region (x, y, w, h) of the root window, counted up to limit.
static int CountBlue(Display* display, int x, int y, int w, int h, int limit) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  const int blue = CountImage(image, w, h, limit);
  XDestroyImage(image);
  return blue;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

// The first row of the screen with a blue run of at least 100 pixels, or -1.
static int BandTop(Display* display) {
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  for (int y = 0; y < height; ++y)
    if (CountBlue(display, 0, y, width, 1, 100) >= 100) return y;
  return -1;
}

// The part of the screen latency looks at, and how: through a shared memory segment
// (shm set) or by XGetImage.
typedef struct {
  Display* display;
  int x, y, w, h;
  XImage* shm;
  XShmSegmentInfo segment;
} Strip;

static int Look(Strip* strip, int limit) {
  if (strip->shm == NULL) return CountBlue(strip->display, strip->x, strip->y, strip->w, strip->h, limit);
  XShmGetImage(strip->display, DefaultRootWindow(strip->display), strip->shm, strip->x, strip->y, AllPlanes);
  return CountImage(strip->shm, strip->w, strip->h, limit);
}

// Reads the strip through MIT-SHM from now on; 0 when the server cannot.
static int ShareStrip(Strip* strip) {
  Display* display = strip->display;
  const int screen = DefaultScreen(display);
  if (!XShmQueryExtension(display)) return 0;
  strip->shm = XShmCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen), ZPixmap,
                               NULL, &strip->segment, (unsigned)strip->w, (unsigned)strip->h);
  strip->segment.shmid = shmget(IPC_PRIVATE, (size_t)strip->shm->bytes_per_line * (size_t)strip->h, IPC_CREAT | 0600);
  strip->segment.shmaddr = strip->shm->data = shmat(strip->segment.shmid, NULL, 0);
  strip->segment.readOnly = False;
  XShmAttach(display, &strip->segment);
  XSync(display, False);
  shmctl(strip->segment.shmid, IPC_RMID, NULL);  // freed once both ends detach
  return 1;
}

// Seconds from start until the screen shows the blue band, or -1 after timeout. Each
// look copies the screen into a shared memory segment (MIT-SHM): by XGetImage (getImage
// set, the earlier way) the server would spend milliseconds a look writing the 3 MB
// screen to the tool, and every round trip of the program being timed would wait behind
// it, the more the more round trips it makes.
static double WaitBlue(Display* display, double start, double timeout, int getImage) {
  Strip screen = {display, 0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)), NULL, {0}};
  if (!getImage && !ShareStrip(&screen)) fprintf(stderr, "xpixels: no MIT-SHM, reading by XGetImage\n");
  while (Now() - start < timeout) {
    if (Look(&screen, 3000) >= 3000) return Now() - start;
    Sleep(0.002);
  }
  fprintf(stderr, "xpixels: no blue band within %.0f s\n", timeout);
  return -1;
}

static int FirstPaint(Display* display, double timeout, int getImage, char** command) {
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    perror(command[0]);
    _exit(127);
  }
  const double seconds = WaitBlue(display, start, timeout, getImage);
  if (seconds >= 0) printf("%.3f\n", seconds);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  return seconds < 0;
}

// Presses 'x' and waits until the strip holds 20 blue pixels more than before;
// milliseconds, or -1 after 2 s. pause: -1 spin, 0 yield, else microseconds asleep.
static double Press(Strip* strip, KeyCode key, int pause) {
  const int before = Look(strip, strip->w * strip->h);
  const double start = Now();
  XTestFakeKeyEvent(strip->display, key, True, CurrentTime);
  XTestFakeKeyEvent(strip->display, key, False, CurrentTime);
  XFlush(strip->display);
  while (Now() - start < 2.0) {
    if (Look(strip, before + 20) >= before + 20) return (Now() - start) * 1000;
    if (pause == 0) sched_yield();
    else if (pause > 0) Sleep(pause / 1e6);
  }
  return -1;
}

// Narrows the strip to the rows where the echo of one press shows, padded by a few.
static int FindEchoRows(Strip* strip, KeyCode key) {
  XImage* before = XGetImage(strip->display, DefaultRootWindow(strip->display), strip->x, strip->y, (unsigned)strip->w,
                             (unsigned)strip->h, AllPlanes, ZPixmap);
  if (Press(strip, key, -1) < 0) return 0;
  Sleep(0.1);  // the echo painted whole
  XImage* after = XGetImage(strip->display, DefaultRootWindow(strip->display), strip->x, strip->y, (unsigned)strip->w,
                            (unsigned)strip->h, AllPlanes, ZPixmap);
  int first = -1, last = -1;
  for (int row = 0; row < strip->h; ++row) {
    if (RowBlue(after, row, strip->w) > RowBlue(before, row, strip->w)) {
      if (first < 0) first = row;
      last = row;
    }
  }
  XDestroyImage(before);
  XDestroyImage(after);
  if (first < 0) return 0;
  const int top = first < 2 ? 0 : first - 2, bottom = last + 3 > strip->h ? strip->h : last + 3;
  strip->y += top;
  strip->h = bottom - top;
  return 1;
}

static int Latency(Display* display, int presses, int getImage, int pause) {
  const int top = BandTop(display);
  if (top < 0) {
    fprintf(stderr, "xpixels: no blue band on the screen\n");
    return 1;
  }
  const int height = DisplayHeight(display, DefaultScreen(display));
  Strip strip = {display, 0, top, DisplayWidth(display, DefaultScreen(display)), height - top < 160 ? height - top : 160, NULL, {0}};
  const KeyCode key = XKeysymToKeycode(display, XK_x);
  if (!getImage) {
    if (!FindEchoRows(&strip, key)) {
      fprintf(stderr, "xpixels: the first press showed no echo\n");
      return 1;
    }
    if (!ShareStrip(&strip)) fprintf(stderr, "xpixels: no MIT-SHM, reading by XGetImage\n");
    Sleep(0.05);
  }
  double* times = calloc((size_t)presses, sizeof *times);
  for (int i = 0; i < presses; ++i) {
    times[i] = Press(&strip, key, pause);
    if (times[i] < 0) {
      fprintf(stderr, "xpixels: press %d drew nothing within 2 s\n", i + 1);
      free(times);
      return 1;
    }
    printf("%.2f\n", times[i]);
    Sleep(0.05);  // let the caret settle before the next press
  }
  qsort(times, (size_t)presses, sizeof *times, CompareDoubles);
  printf("median %.2f\n", presses % 2 ? times[presses / 2] : (times[presses / 2 - 1] + times[presses / 2]) / 2);
  free(times);
  return 0;
}

// A window that shows the blue band and fills a blue cell on each key press, at once.
static _Noreturn void Reference(Display* display) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 400, 0, 0, BlackPixel(display, screen));
  XSelectInput(display, window, ExposureMask | KeyPressMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, NULL);
  XSetForeground(display, gc, 0x0000C0);
  for (int cells = 0;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) XFillRectangle(display, window, gc, 0, 0, 640, 16);
    if (event.type == KeyPress) {
      XFillRectangle(display, window, gc, 8 * (cells++ % 80), 40, 8, 16);
      XFlush(display);
    }
  }
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xpixels: cannot open the display\n");
    return 2;
  }
  if (argc >= 4 && strcmp(argv[1], "first-paint") == 0) {
    const int getImage = strcmp(argv[2], "--getimage") == 0;
    if (argc >= 4 + getImage) return FirstPaint(display, atof(argv[2 + getImage]), getImage, argv + 3 + getImage);
  }
  if (argc == 3 && strcmp(argv[1], "wait-blue") == 0) return WaitBlue(display, Now(), atof(argv[2]), 0) < 0;
  if (argc >= 3 && strcmp(argv[1], "latency") == 0) {
    int getImage = 0, pause = -1, arg = 2;
    for (; arg + 1 < argc; ++arg) {
      if (strcmp(argv[arg], "--getimage") == 0) getImage = 1;
      else if (strcmp(argv[arg], "--poll") == 0 && arg + 2 < argc) {
        const char* how = argv[++arg];
        pause = strcmp(how, "busy") == 0 ? -1 : strcmp(how, "yield") == 0 ? 0 : atoi(how);
      } else break;
    }
    if (arg + 1 == argc) return Latency(display, atoi(argv[arg]), getImage, pause);
  }
  if (argc == 2 && strcmp(argv[1], "reference") == 0) Reference(display);
  fprintf(stderr,
          "usage: xpixels first-paint [--getimage] TIMEOUT CMD [ARG...] | wait-blue TIMEOUT | "
          "latency [--getimage] [--poll busy|yield|USEC] PRESSES | reference\n");
  return 2;
}
