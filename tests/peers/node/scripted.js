// A backend for ChannelTest.cpp that does only what it is told, one order to a line of standard input:
//
//   emit EVENT [TEXT]   send an event to the client
//   answer [TEXT]       answer every HTTP request with this from now on
//   refuse COUNT        turn the next connections down
//   drop                cut the client off
//
// It prints its port, "done" after each order, and "got NAME TEXT" for each event and HTTP POST.
const http = require('node:http');
const readline = require('node:readline');
const { text } = require('node:stream/consumers');
const { Server } = require('socket.io');

let answer = 'OK';
let refusals = 0;

const web = http.createServer(async (request, response) => {
    if (request.method === 'POST') console.log(`got ${request.url} ${JSON.parse(await text(request)).packet}`);
    response.end(answer);
});

const io = new Server(web, { transports: ['websocket'] });
io.use((socket, next) => next(refusals-- > 0 ? new Error('Not now') : undefined));
io.on('connection', (socket) => socket.onAny((event, argument = '') => console.log(`got ${event} ${argument}`)));

const orders = {
    emit: (event, ...argument) => io.emit(event, ...argument),
    answer: (body = '') => (answer = body),
    refuse: (count) => (refusals = Number(count)),
    drop: () => io.disconnectSockets(true),
};

readline.createInterface({ input: process.stdin }).on('line', (line) => {
    const [order, ...words] = line.split(' ');
    orders[order](...words);
    console.log('done');
});

web.listen(0, '127.0.0.1', () => console.log(`port ${web.address().port}`));
