/*
 * A stand-in for OpenGL and GLUT that a program the C writer wrote is
 * linked with instead of them, to see what it calls, with no window: main's
 * window (its size and display mode, its title's bytes in hex), then
 * reshape at that size and display twice, as GLUT calls them, every OpenGL
 * call printed with its arguments as it receives them (each double and
 * float exactly, with 17 digits), then a key that is not Escape and
 * Escape, after which the program must have ended.
 */
#include <GL/glut.h>

#include <stdio.h>
#include <stdlib.h>

static int windowWidth;
static int windowHeight;
static void (*reshapeHandler)(int, int);
static void (*displayHandler)(void);
static void (*keyboardHandler)(unsigned char, int, int);

static void printNumbers(const char *name, int count, const double *numbers)
{
    printf("%s", name);
    for (int i = 0; i < count; ++i)
        printf(" %.17g", numbers[i]);
    printf("\n");
}

void glutInit(int *argc, char **argv)
{
    (void)argc;
    (void)argv;
}

void glutInitDisplayMode(unsigned int mode) { printf("mode %u\n", mode); }

void glutInitWindowSize(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void glutInitWindowPosition(int x, int y) { printf("position %d %d\n", x, y); }

int glutCreateWindow(const char *title)
{
    printf("window %d %d ", windowWidth, windowHeight);
    for (const unsigned char *at = (const unsigned char *)title; *at; ++at)
        printf("%02x", *at);
    printf("\n");
    return 1;
}

void glutReshapeFunc(void (*handler)(int, int)) { reshapeHandler = handler; }
void glutDisplayFunc(void (*handler)(void)) { displayHandler = handler; }
void glutKeyboardFunc(void (*handler)(unsigned char, int, int)) { keyboardHandler = handler; }

int glutGet(GLenum what)
{
    if (what == GLUT_WINDOW_WIDTH)
        return windowWidth;
    if (what == GLUT_WINDOW_HEIGHT)
        return windowHeight;
    printf("glutGet %u\n", what);
    return 0;
}

void glutSwapBuffers(void) { printf("glutSwapBuffers\n"); }

void glutMainLoop(void)
{
    reshapeHandler(windowWidth, windowHeight);
    for (int frame = 0; frame < 2; ++frame) {
        printf("display\n");
        displayHandler();
    }
    keyboardHandler('q', 0, 0);
    printf("keyboard q\n");
    keyboardHandler(27, 0, 0);
    printf("Escape did not end the program\n");
    exit(3);
}

void glBegin(GLenum mode) { printf("glBegin %u\n", mode); }
void glEnd(void) { printf("glEnd\n"); }
void glLoadIdentity(void) { printf("glLoadIdentity\n"); }
void glFlush(void) { printf("glFlush\n"); }
void glMatrixMode(GLenum mode) { printf("glMatrixMode %u\n", mode); }
void glEnable(GLenum capability) { printf("glEnable %u\n", capability); }
void glDisable(GLenum capability) { printf("glDisable %u\n", capability); }
void glClear(GLbitfield mask) { printf("glClear %u\n", mask); }
void glPolygonMode(GLenum face, GLenum mode) { printf("glPolygonMode %u %u\n", face, mode); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) { printf("glViewport %d %d %d %d\n", x, y, width, height); }

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { printNumbers("glVertex3d", 3, (const double[]){x, y, z}); }
void glColor3d(GLdouble red, GLdouble green, GLdouble blue)
{
    printNumbers("glColor3d", 3, (const double[]){red, green, blue});
}
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearPlane, GLdouble farPlane)
{
    printNumbers("glOrtho", 6, (const double[]){left, right, bottom, top, nearPlane, farPlane});
}
void glClearDepth(GLclampd depth) { printNumbers("glClearDepth", 1, &depth); }
void glPointSize(GLfloat size) { printNumbers("glPointSize", 1, (const double[]){size}); }
void glLineWidth(GLfloat width) { printNumbers("glLineWidth", 1, (const double[]){width}); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    printNumbers("glRotatef", 4, (const double[]){angle, x, y, z});
}
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    printNumbers("glClearColor", 4, (const double[]){red, green, blue, alpha});
}
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    printNumbers("glColor4f", 4, (const double[]){red, green, blue, alpha});
}
void glLoadMatrixf(const GLfloat *matrix)
{
    double numbers[16];
    for (int i = 0; i < 16; ++i)
        numbers[i] = matrix[i];
    printNumbers("glLoadMatrixf", 16, numbers);
}
