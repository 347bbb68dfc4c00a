/* Screen-pixel timing for the window benchmarks under Xvfb: what a person would see,
 * read back from the X server, the same way for every terminal compared.
 *
 *   xpixels first-paint TIMEOUT CMD [ARG...]
 *     starts CMD and prints the seconds until the screen shows a blue band (at least
 *     3000 pixels whose blue stands far above red and green: the benchmark host's first
 *     screen starts with a full blue row).
 *   xpixels wait-blue TIMEOUT
 *     waits until the screen shows such a band.
 *   xpixels latency PRESSES
 *     PRESSES times: presses and releases the key 'x' through XTest, then polls the
 *     strip of the screen from the top of the blue band down (the rows below it, where
 *     the echo goes) until it holds at least 20 blue pixels more than before the press;
 *     prints each latency in milliseconds, one a line, then "median MS". The host echoes
 *     each key on a blue background, so a blinking caret never counts. A small strip
 *     keeps each look at the screen short, and so the figures fine.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

// Blue pixels of the region (x, y, w, h) of the root window, counted up to limit.
static int CountBlue(Display* display, int x, int y, int w, int h, int limit) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  int blue = 0;
  for (int row = 0; row < h && blue < limit; ++row) {
    if (image->bits_per_pixel == 32) {
      const unsigned int* pixels = (const unsigned int*)(image->data + (size_t)row * (size_t)image->bytes_per_line);
      for (int col = 0; col < w; ++col) blue += Bluish(pixels[col]);
    } else {
      for (int col = 0; col < w; ++col) blue += Bluish(XGetPixel(image, col, row));
    }
  }
  XDestroyImage(image);
  return blue;
}

// Seconds from start until the screen shows the blue band, or -1 after timeout.
static double WaitBlue(Display* display, double start, double timeout) {
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  while (Now() - start < timeout) {
    if (CountBlue(display, 0, 0, width, height, 3000) >= 3000) return Now() - start;
    Sleep(0.002);
  }
  fprintf(stderr, "xpixels: no blue band within %.0f s\n", timeout);
  return -1;
}

static int FirstPaint(Display* display, double timeout, char** command) {
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    perror(command[0]);
    _exit(127);
  }
  const double seconds = WaitBlue(display, start, timeout);
  if (seconds >= 0) printf("%.3f\n", seconds);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  return seconds < 0;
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

static int Latency(Display* display, int presses) {
  const int top = BandTop(display);
  if (top < 0) {
    fprintf(stderr, "xpixels: no blue band on the screen\n");
    return 1;
  }
  const int x = 0, y = top, w = DisplayWidth(display, DefaultScreen(display));
  const int h = DisplayHeight(display, DefaultScreen(display)) - top < 160 ? DisplayHeight(display, DefaultScreen(display)) - top : 160;
  const KeyCode key = XKeysymToKeycode(display, XK_x);
  double* times = calloc((size_t)presses, sizeof *times);
  for (int i = 0; i < presses; ++i) {
    const int before = CountBlue(display, x, y, w, h, w * h);
    const double start = Now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    double elapsed = -1;
    while (Now() - start < 2.0) {
      if (CountBlue(display, x, y, w, h, w * h) >= before + 20) {
        elapsed = Now() - start;
        break;
      }
    }
    if (elapsed < 0) {
      fprintf(stderr, "xpixels: press %d drew nothing within 2 s\n", i + 1);
      free(times);
      return 1;
    }
    times[i] = elapsed * 1000;
    printf("%.2f\n", times[i]);
    Sleep(0.05);  // let the caret settle before the next press
  }
  qsort(times, (size_t)presses, sizeof *times, CompareDoubles);
  printf("median %.2f\n", presses % 2 ? times[presses / 2] : (times[presses / 2 - 1] + times[presses / 2]) / 2);
  free(times);
  return 0;
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xpixels: cannot open the display\n");
    return 2;
  }
  if (argc >= 4 && strcmp(argv[1], "first-paint") == 0) return FirstPaint(display, atof(argv[2]), argv + 3);
  if (argc == 3 && strcmp(argv[1], "wait-blue") == 0) return WaitBlue(display, Now(), atof(argv[2])) < 0;
  if (argc == 3 && strcmp(argv[1], "latency") == 0) return Latency(display, atoi(argv[2]));
  fprintf(stderr, "usage: xpixels first-paint TIMEOUT CMD [ARG...] | wait-blue TIMEOUT | latency PRESSES\n");
  return 2;
}
